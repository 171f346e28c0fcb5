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
#include "ui/desktop/desktop_shell.h"
#include "ui/window/commands.h"
#include "ui/window/window_layout.h"

namespace sonalto::ui {

class CAddProgressDlg;
class CAboutDlg;
class HelpWindow;
class HelpOpener;
class MainMenus;
class CConvertProgressDlg;
class CFileListCtrl;
class CHoverButton;
class FileTableModel;
class BatchSession;
class LoadSession;
class WindowMemory;
class BatchWindowLock;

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
    // The widgets Tab goes through, in order.
    std::vector<QWidget*> TabOrder();
    // True while files are added or converted.
    bool busy() const;
    // The dialog of the run in progress, if any.
    CAddProgressDlg* addProgress() const;
    CConvertProgressDlg* convertProgress() const;
    // The question a close request during a batch asks, while it is open.
    QMessageBox* closeQuestion() const { return closeQuestion_; }

    // What the window asks of the desktop (replaceable, for tests).
    DesktopShell& shell() { return shell_; }

    // Runs a command of the window, as a button, a menu item or a key delivers it.
    void ExecuteCommand(CommandId command);
    // The menus, their enable pass and where the window shows them.
    MainMenus& menus() { return *menus_; }
    void ShowContextMenu(const QPoint& globalPosition);
    void ShowContextMenuFromKeyboard();
    void ShowHelpMenu();
    // Where the help menu's top-left corner goes (a screen too narrow for it moves it left).
    QPoint HelpMenuPosition();
    // The list as the menus' rules read it.
    ListState CurrentListState() const;
    // The help window, when one is open; the folder its pages come from.
    HelpWindow* helpWindow() const;
    void SetHelpFolder(const QString& folder);

    // The commands of the window.
    void AddFiles();
    void AddFolder();
    void AddFolderContents(const QString& folder);
    void OnDropFiles(const std::vector<std::string>& items);
    void AddPaths(const std::vector<std::string>& paths);
    void ConvertAll(FormatCode target);
    void ConvertSelected(FormatCode target);
    // The file the options sheet shows its name pattern on: the first selected row, or the
    // first row; nothing for an empty list.
    std::optional<BatchFile> NameSampleRow() const;
    void Remove();
    void RemoveAll();
    void PlayFile(bool destination);
    void BrowseFolderOf(bool destination);
    void OpenWebAddress(const std::string& address);
    void ShowAbout();
    void OpenHelpFile();

  signals:
    // A run of adding or converting has ended and the window takes input again.
    void filesAdded();
    void batchFinished();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildButtons();
    void BuildShortcuts();
    void StyleButtons();
    void OnCaptionButton(ButtonId id);
    void RenderBackground();
    void StartLoad(std::function<LoadResult(FileLoader&)> load);
    void OnLoadFinished();
    void StartBatch(std::vector<BatchFile> files, FormatCode target);
    void OnBatchFinished();
    // The file manager on the first existing target of the rows of these sources.
    void ShowFirstTarget(const std::vector<std::string>& sources);
    // A close request while a batch converts: asks whether to cancel it first.
    void AskToCancelBatch();

    AppSettings settings_;
    FileListModel list_;
    std::unique_ptr<FileTableModel> model_;
    CFileListCtrl* fileList_ = nullptr;
    std::array<CHoverButton*, kButtons.size()> buttons_{};
    QPixmap background_;
    qreal backgroundRatio_ = 0;  // the pixel ratio the picture was drawn for
    DesktopShell shell_;
    std::unique_ptr<MainMenus> menus_;
    std::unique_ptr<HelpOpener> help_;
    bool firstRun_ = false;       // the help opens once the window shows
    bool unusableStore_ = false;  // the settings file is no regular file: said once it shows
    std::unique_ptr<LoadSession> load_;
    std::unique_ptr<BatchSession> batch_;
    std::unique_ptr<BatchWindowLock> batchLock_;
    QPointer<QMessageBox> closeQuestion_;  // while the user is asked whether to cancel the batch
    bool closeAnswered_ = false;           // the user chose to cancel the batch and close
    std::unique_ptr<WindowMemory> memory_;
};

}  // namespace sonalto::ui
