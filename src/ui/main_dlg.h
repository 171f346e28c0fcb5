#pragma once

#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "base/format_code.h"
#include "convert/batch.h"
#include "filelist/file_list_model.h"
#include "filelist/file_loader.h"
#include "settings/app_settings.h"
#include "ui/desktop_shell.h"
#include "ui/window_layout.h"

namespace sonalto::ui {

class CAddProgressDlg;
class CConvertProgressDlg;
class CFileListCtrl;
class CHoverButton;
class FileTableModel;
class BatchSession;
class LoadSession;

// The main window: one fixed picture with the file list and the buttons on it. It owns the
// settings and the list; adding files and converting run on worker threads while a progress
// dialog shows them and the window takes no input.
class CMainDlg : public QWidget {
    Q_OBJECT

  public:
    // Loads `settings` from their store.
    explicit CMainDlg(AppSettings settings, QWidget* parent = nullptr);
    ~CMainDlg() override;

    const AppSettings& settings() const { return settings_; }
    AppSettings& settings() { return settings_; }
    FileTableModel& model() { return *model_; }
    CFileListCtrl& fileList() { return *fileList_; }
    CHoverButton& button(ButtonId id) { return *buttons_[static_cast<std::size_t>(id)]; }
    // True while files are added or converted.
    bool busy() const;
    // The dialog of the run in progress, if any.
    CAddProgressDlg* addProgress() const;
    CConvertProgressDlg* convertProgress() const;

    // What the window asks of the desktop (replaceable, for tests).
    DesktopShell& shell() { return shell_; }

    // The commands of the window.
    void AddFiles();
    void AddFolder();
    void AddFolderContents(const QString& folder);
    void OnDropFiles(const std::vector<std::string>& items);
    void AddPaths(const std::vector<std::string>& paths);
    void ConvertAll(FormatCode target);
    void ConvertSelected(FormatCode target);
    void RemoveAll();

  signals:
    // A run of adding or converting has ended and the window takes input again.
    void filesAdded();
    void batchFinished();
    // A button whose command lives elsewhere (help, options, home page) was pressed.
    void commandRequested(sonalto::ui::ButtonId id);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildButtons();
    void StyleButtons();
    void OnButton(ButtonId id);
    void RenderBackground();
    void StartLoad(std::function<LoadResult(FileLoader&)> load);
    void OnLoadFinished();
    void StartBatch(std::vector<BatchFile> files, FormatCode target);
    void OnBatchFinished();
    void ShowMessage(QMessageBox::Icon icon, const QString& text);

    AppSettings settings_;
    FileListModel list_;
    std::unique_ptr<FileTableModel> model_;
    CFileListCtrl* fileList_ = nullptr;
    std::array<CHoverButton*, kButtons.size()> buttons_{};
    QPixmap background_;
    qreal backgroundRatio_ = 0;  // the pixel ratio the picture was drawn for
    DesktopShell shell_;
    std::unique_ptr<LoadSession> load_;
    std::unique_ptr<BatchSession> batch_;
};

}  // namespace sonalto::ui
