/*
 * Builds a frameless window from one rendered picture, the file list and hover buttons, and turns
 * button presses, drops and calls into runs. The ways of adding files meet in StartLoad and the
 * conversions in StartBatch; each creates a session object whose queued finished signal leads to a
 * handler that drops the session and then emits the window's own signal. A session that exists is
 * what makes the window busy, and commands given meanwhile are ignored, not queued. Both kinds of
 * session work on the same list model, so only one may exist at a time.
 */
#include "ui/main_dlg.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWindow>
#include <climits>

#include "base/file_queries.h"
#include "ui/app_caption.h"
#include "ui/artwork.h"
#include "ui/batch_session.h"
#include "ui/browse_for_folder.h"
#include "ui/file_list_ctrl.h"
#include "ui/hover_button.h"
#include "ui/load_session.h"
#include "ui/palette.h"
#include "base/product_addresses.h"
#include "ui/progress_dialogs.h"
#include "ui/shell_helpers.h"
#include "ui/ui_fonts.h"

namespace sonalto::ui {
namespace {

// The text colours of the command buttons and of the home-page link.
const QColor kCommandText(0x35, 0x35, 0x35);
const QColor kLinkText(0x00, 0x00, 0xFF);
const QColor kLinkHoverText(0xFF, 0x00, 0x00);

// Rests on the order of the enumerators: every id up to and including Options is styled as a
// command button, so a new id's position in the enum decides its look.
bool IsCommandButton(ButtonId id) {
    return id <= ButtonId::Options;
}

// Meant for the caption buttons only. StyleButtons sorts out the command buttons and the home-page
// link first, as any id but Help and Minimize gets the close icon here.
const char* CaptionIcon(ButtonId id) {
    switch (id) {
        case ButtonId::Help:
            return "caption-help";
        case ButtonId::Minimize:
            return "caption-minimize";
        default:
            return "caption-close";
    }
}

}  // namespace

CMainDlg::CMainDlg(AppSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      settings_(std::move(settings)),
      model_(std::make_unique<FileTableModel>(list_)) {
    settings_.Load();
    setWindowTitle(tr(kAppCaption));
    setWindowIcon(Artwork::ProgramIcon());
    setFont(WindowFont());
    setFixedSize(kWindowWidth, kWindowHeight);
    setAcceptDrops(true);
    // Drawn while buttons_ still holds null pointers, which RenderBackground skips; StyleButtons
    // hands the picture to the buttons later.
    RenderBackground();

    fileList_ = new CFileListCtrl(*model_, this);
    fileList_->setGeometry(kFileListRect);
    // BuildButtons must come first, because StyleButtons reaches the buttons through button(),
    // which dereferences the array entry without a check.
    BuildButtons();
    StyleButtons();
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full types.
CMainDlg::~CMainDlg() = default;

// The state lasts until the finished handler has dropped the session, not merely until the work is
// done.
bool CMainDlg::busy() const {
    return load_ != nullptr || batch_ != nullptr;
}

CAddProgressDlg* CMainDlg::addProgress() const {
    return load_ ? load_->dialog() : nullptr;
}

CConvertProgressDlg* CMainDlg::convertProgress() const {
    return batch_ ? batch_->dialog() : nullptr;
}

// Renders the picture for the current pixel ratio and notes that ratio, so that paintEvent can
// tell when the picture no longer fits the screen.
void CMainDlg::RenderBackground() {
    backgroundRatio_ = devicePixelRatioF();
    background_ = Artwork::Render(QStringLiteral("background"), size(), backgroundRatio_);
    for (CHoverButton* button : buttons_) {
        if (button != nullptr) button->SetBackgroundPicture(&background_);
    }
    update();
}

void CMainDlg::BuildButtons() {
    for (const ButtonPlace& place : kButtons) {
        auto* button = new CHoverButton(this);
        button->setGeometry(place.rect);
        button->setText(tr(place.caption));
        button->setToolTip(tr(place.toolTip));
        button->setFocusPolicy(Qt::NoFocus);
        // Captured by value, so each button keeps its own id for OnButton.
        const ButtonId id = place.id;
        connect(button, &CHoverButton::clicked, this, [this, id] { OnButton(id); });
        // The enumerator's value is the array index, so the ids in kButtons must be distinct and
        // smaller than the number of its entries.
        buttons_[static_cast<std::size_t>(id)] = button;
    }
    // Replaces the caption given in the loop: the link shows only the host part of the address.
    const QUrl home(QString::fromLatin1(kHomePage));
    button(ButtonId::HomePage).setText(home.host());
}

void CMainDlg::StyleButtons() {
    const QCursor hand = Artwork::HandCursor(devicePixelRatioF());
    for (const ButtonPlace& place : kButtons) {
        CHoverButton& b = button(place.id);
        b.setCursor(hand);
        b.SetBackgroundPicture(&background_);
        if (IsCommandButton(place.id)) {
            b.SetTextFont(WindowFont(true));
            b.SetTextColours(kCommandText, kCommandText);
            b.SetTextOffset(QPoint(0, -1));
            b.SetDrawBorder(false);
            b.SetPressedOffset(true);
            b.SetPictures(QStringLiteral("button-normal"), QStringLiteral("button-hover"), true);
        } else if (place.id == ButtonId::HomePage) {
            b.SetTextFont(WindowFont(true, true));
            b.SetTextColours(kLinkText, kLinkHoverText);
            b.SetDrawBorder(false);
            b.SetPressedOffset(false);
        } else {
            // The caption set in BuildButtons stays on the button but is not drawn; the icon
            // stands for it.
            b.SetDrawText(false);
            b.SetDrawBorder(true);
            b.SetFlat(true);
            b.SetPressedOffset(true);
            b.SetIcons(QString::fromLatin1(CaptionIcon(place.id)), QString(), false);
            // The flat frame in the title band's own light and shadow.
            QPalette frame = b.palette();
            frame.setColor(QPalette::Light, palette::kTitleLight);
            frame.setColor(QPalette::Dark, palette::kWindowBorder);
            b.setPalette(frame);
        }
    }
}

// The check at the top covers every button, so Minimize and Close do nothing either while a run is
// in progress.
void CMainDlg::OnButton(ButtonId id) {
    if (busy()) return;
    switch (id) {
        case ButtonId::AddFiles:
            AddFiles();
            break;
        case ButtonId::AddFolder:
            AddFolder();
            break;
        case ButtonId::RemoveAll:
            RemoveAll();
            break;
        case ButtonId::ConvertToMp3:
            ConvertAll(FORMAT_MP3);
            break;
        case ButtonId::ConvertToOgg:
            ConvertAll(FORMAT_OGG);
            break;
        case ButtonId::ConvertToWav:
            ConvertAll(FORMAT_WAV);
            break;
        case ButtonId::Minimize:
            showMinimized();
            break;
        case ButtonId::Close:
            close();
            break;
        case ButtonId::Options:
        case ButtonId::HomePage:
        case ButtonId::Help:
            emit commandRequested(id);
            break;
    }
}

void CMainDlg::AddFiles() {
    if (busy()) return;
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, QString(), QString(),
        tr("All Support Files (*.ogg *.mp3 *.wav);;OGG Files (*.ogg);;MP3 Files (*.mp3);;"
           "WAV Files (*.wav);;All Files (*)"));
    // A cancelled dialog gives an empty list, and no load is started.
    if (chosen.isEmpty()) return;
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(path.toStdString());
    AddPaths(paths);
}

void CMainDlg::AddFolder() {
    if (busy()) return;
    QString start = QString::fromStdString(settings_.Folder);
    const std::optional<QString> folder =
        BrowseForFolder(this, tr("Please choose a folder:"), true, start, PATH_MAX, shell_.chooseFolder);
    if (!folder) return;
    // The folder is stored as soon as it is chosen, before loading, so the next dialog starts
    // there even if the load adds nothing.
    settings_.Folder = folder->toStdString();
    settings_.Save(AppSettings::kSaveFolder);
    AddFolderContents(*folder);
}

void CMainDlg::AddFolderContents(const QString& folder) {
    const std::string path = folder.toStdString();
    // The path is copied into the function object, as the load can outlive this call and the local
    // string.
    StartLoad([path](FileLoader& loader) { return loader.AddFolderContents(path); });
}

void CMainDlg::OnDropFiles(const std::vector<std::string>& items) {
    StartLoad([items](FileLoader& loader) { return loader.AddDroppedItems(items); });
}

void CMainDlg::AddPaths(const std::vector<std::string>& paths) {
    StartLoad([paths](FileLoader& loader) { return loader.LoadFiles(paths); });
}

void CMainDlg::StartLoad(std::function<LoadResult(FileLoader&)> load) {
    // AddFolderContents, OnDropFiles and AddPaths make no check of their own, so this line is what
    // keeps a second load from replacing a running one.
    if (busy()) return;
    load_ = std::make_unique<LoadSession>(this, *model_, std::move(load));
    // Queued, because OnLoadFinished destroys the session: a direct call would delete the sender
    // while it is still emitting its signal.
    connect(load_.get(), &LoadSession::finished, this, &CMainDlg::OnLoadFinished,
            Qt::QueuedConnection);
    load_->Start();
}

void CMainDlg::OnLoadFinished() {
    // The result is copied out before the session goes. The session is dropped before the message
    // and the signal, so busy() is already false when slots of filesAdded run and they may start a
    // new run.
    const LoadResult result = load_->result();
    load_.reset();
    if (!result.failureMessage.empty()) {
        ShowMessage(QMessageBox::Warning, QString::fromStdString(result.failureMessage));
    }
    emit filesAdded();
}

void CMainDlg::ConvertAll(FormatCode target) {
    if (busy()) return;
    BatchFiles batch = FilesOfAllRows(list_);
    // Any value but Started is the reason why there is nothing to convert, and it is shown as a
    // message instead of starting a run.
    if (batch.start != BatchStart::Started) {
        ShowMessage(QMessageBox::Information, tr(BatchStartMessage(batch.start)));
        return;
    }
    StartBatch(std::move(batch.files), target);
}

void CMainDlg::ConvertSelected(FormatCode target) {
    if (busy()) return;
    // Differs from ConvertAll only in the rows it collects; refusals and the start are handled
    // alike.
    BatchFiles batch = FilesOfSelectedRows(list_, fileList_->SelectedRows());
    if (batch.start != BatchStart::Started) {
        ShowMessage(QMessageBox::Information, tr(BatchStartMessage(batch.start)));
        return;
    }
    StartBatch(std::move(batch.files), target);
}

// Makes no busy check; both callers have done so before collecting the files. Assigning batch_
// during a run would destroy the running session.
void CMainDlg::StartBatch(std::vector<BatchFile> files, FormatCode target) {
    batch_ = std::make_unique<BatchSession>(this, *model_, *fileList_, settings_, std::move(files),
                                            target);
    connect(batch_.get(), &BatchSession::finished, this, &CMainDlg::OnBatchFinished,
            Qt::QueuedConnection);
    batch_->Start();
}

void CMainDlg::OnBatchFinished() {
    // Copied for the same reason as a load's result: the session that holds the files is destroyed
    // on the next line, which also ends the busy state before batchFinished is emitted.
    const std::vector<BatchFile> files = batch_->files();
    batch_.reset();
    if (settings_.BrowseOutputFolder) {
        // Every row of the batch, reached or not: a row not reached keeps an earlier target.
        std::vector<std::string> targets;
        for (const BatchFile& file : files) {
            // Rows are found by source path; a file no longer in the list gives a negative row and
            // is passed over.
            const int row = list_.FindRow(file.sourcePath);
            if (row >= 0) targets.push_back(list_.entry(row).targetPath);
        }
        if (const auto shown = FirstTargetToShow(targets); shown) {
            shell_.showInExplorer(QString::fromStdString(*shown));
        }
    }
    emit batchFinished();
}

void CMainDlg::ShowMessage(QMessageBox::Icon icon, const QString& text) {
    // Window-modal and without a loop of its own: the caller goes on, the window waits for OK.
    auto* box = new QMessageBox(icon, tr(kAppCaption), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void CMainDlg::RemoveAll() {
    if (busy()) return;
    model_->RemoveAllRows();
}

void CMainDlg::paintEvent(QPaintEvent*) {
    // Moved to a screen of another pixel ratio: draw the picture anew for it.
    if (backgroundRatio_ != devicePixelRatioF()) RenderBackground();
    QPainter painter(this);
    if (!background_.isNull()) painter.drawPixmap(0, 0, background_);
}

void CMainDlg::mousePressEvent(QMouseEvent* event) {
    // A press on free background drags the window; the list and the buttons take their own.
    if (event->button() == Qt::LeftButton && !busy() && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CMainDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (busy() || !event->mimeData()->hasUrls()) return;
    // One local file among the items is enough to accept the drag. With a web link and one file,
    // the drag is accepted and dropEvent later keeps just the file.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void CMainDlg::dropEvent(QDropEvent* event) {
    // Checked again, since a run may have begun between the drag's entry and the drop.
    if (busy()) return;
    std::vector<std::string> items;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) items.push_back(url.toLocalFile().toStdString());
    }
    if (items.empty()) return;
    event->acceptProposedAction();
    OnDropFiles(items);
}

void CMainDlg::closeEvent(QCloseEvent* event) {
    // A run in progress is stopped and waited for, so no file is left half written.
    load_.reset();
    batch_.reset();
    QWidget::closeEvent(event);
}

}  // namespace sonalto::ui
