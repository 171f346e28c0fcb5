/*
 * Builds the frameless main window and carries out what the user asks of it. Buttons, menus,
 * shortcuts and double clicks end in ExecuteCommand, while dropped files go straight to a load.
 * Adding and converting run as session objects, and while one exists the window counts as busy and
 * refuses new commands. Each session reports its end through a queued signal, whose handler copies
 * the results, destroys the session and so frees the window. Closing during a conversion first
 * asks the user, then stops the run and saves the window's memory.
 */
#include "ui/window/main_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <climits>

#include "base/file_queries.h"
#include "base/product_addresses.h"
#include "ui/desktop/browse_for_folder.h"
#include "ui/desktop/help_window.h"
#include "ui/desktop/shell_helpers.h"
#include "ui/look/app_caption.h"
#include "ui/look/artwork.h"
#include "ui/look/button_looks.h"
#include "ui/look/hover_button.h"
#include "ui/look/message_box.h"
#include "ui/look/palette.h"
#include "ui/look/ui_fonts.h"
#include "ui/options/options_command.h"
#include "ui/runs/batch_announcer.h"
#include "ui/runs/batch_session.h"
#include "ui/runs/batch_window_lock.h"
#include "ui/runs/load_session.h"
#include "ui/runs/progress_dialogs.h"
#include "ui/runs/wait_cursor.h"
#include "ui/window/about_dlg.h"
#include "ui/window/core_texts.h"
#include "ui/window/file_list_ctrl.h"
#include "ui/window/main_menus.h"
#include "ui/window/window_memory.h"

namespace sonalto::ui {
namespace {

// Every id but Help and Minimize gets the closing cross, so this suits only the buttons without a
// command.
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

// What a screen reader says for a button: its caption without the mnemonic, or for a picture
// alone what its tooltip says.
QString AccessibleButtonName(const CHoverButton& button, const ButtonPlace& place) {
    if (place.caption[0] == '\0') return button.toolTip();
    QString name = button.text();
    // Removes each ampersand not followed by another one: "&Add" becomes "Add", and the doubled
    // one in "A && B" leaves "A & B".
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return name;
}

}  // namespace

CMainDlg::CMainDlg(AppSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      settings_(std::move(settings)),
      model_(std::make_unique<FileTableModel>(list_)) {
    // Loaded first, since the window memory and the first-run check below work from these
    // settings.
    settings_.Load();
    setWindowTitle(tr(kAppCaption));
    setWindowIcon(Artwork::ProgramIcon());
    setFont(WindowFont());
    setFixedSize(kWindowWidth, kWindowHeight);
    setAcceptDrops(true);
    // No button exists yet, so this only draws the picture; StyleButtons hands it to the buttons
    // later.
    RenderBackground();

    // Created before the buttons, because BuildButtons puts the list in the tab order and gives it
    // the focus.
    fileList_ = new CFileListCtrl(*model_, this);
    fileList_->setGeometry(kFileListRect);
    BuildButtons();
    StyleButtons();
    // The menus ask for the list's state through the first function and send their choices through
    // the second, so they share the busy check in ExecuteCommand.
    menus_ = std::make_unique<MainMenus>(
        this, [this] { return CurrentListState(); },
        [this](CommandId command) { ExecuteCommand(command); });
    BuildShortcuts();
    memory_ = std::make_unique<WindowMemory>(*this, *fileList_, *model_, settings_.StoreFile());
    memory_->Restore();
    // New rows are appended at the end, so a remembered sort has to be applied again after each
    // load.
    connect(this, &CMainDlg::filesAdded, this, [this] { memory_->ApplyRememberedSort(); });
    help_ = std::make_unique<HelpOpener>(this);
    // A settings file that is a FIFO or a device is never read nor written (reading it could
    // block for ever); the window says so once it shows, and works with the defaults.
    unusableStore_ = !settings_.StoreFileUsable();
    // The last step of setting up: a user's first start opens the help beside the window.
    firstRun_ = !unusableStore_ && settings_.CheckFirstRun();
}

CMainDlg::~CMainDlg() = default;

bool CMainDlg::busy() const {
    // There is no separate flag: the sessions' existence is the state, and resetting both pointers
    // makes the window free again.
    return load_ != nullptr || batch_ != nullptr;
}

CAddProgressDlg* CMainDlg::addProgress() const {
    return load_ ? load_->dialog() : nullptr;
}

CConvertProgressDlg* CMainDlg::convertProgress() const {
    return batch_ ? batch_->dialog() : nullptr;
}

void CMainDlg::RenderBackground() {
    // Kept so that paintEvent can tell when the picture no longer fits the screen's pixel ratio.
    backgroundRatio_ = devicePixelRatioF();
    background_ = Artwork::Render(QStringLiteral("background"), size(), backgroundRatio_);
    // The buttons are given the address of background_, not a picture of their own, so they are
    // told again whenever it is redrawn. The entries are still null on the constructor's first
    // call.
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
        // Reached by Tab, not taken by a click: the focus mark shows where the keyboard is.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(AccessibleButtonName(*button, place));
        const ButtonPlace where = place;
        connect(button, &CHoverButton::clicked, this, [this, where] {
            // Commands meet the busy check in ExecuteCommand. Caption buttons are checked here
            // instead, and Minimize is let through so the window can be put away during a long
            // run.
            if (where.command) {
                ExecuteCommand(*where.command);
            } else if (!busy() || where.id == ButtonId::Minimize) {
                OnCaptionButton(where.id);
            }
        });
        // The button's id is its index in buttons_, so each id must be below the array's size.
        buttons_[static_cast<std::size_t>(place.id)] = button;
    }
    const QUrl home(QString::fromLatin1(kHomePage));
    // Replaces the caption from the table with the host name alone, leaving out the scheme and any
    // path. The accessible name was set from the old caption and has to follow.
    button(ButtonId::HomePage).setText(home.host());
    button(ButtonId::HomePage).setAccessibleName(home.host());
    button(ButtonId::HomePage).SetAccessibleRole(QAccessible::Link);
    // Tab goes down the command buttons, to the list, the link and the caption buttons.
    QWidget* previous = nullptr;
    for (QWidget* next : TabOrder()) {
        // Qt places the second widget after the first, so the chain is built front to back: for a,
        // b, c the calls are a-b, then b-c.
        if (previous != nullptr) setTabOrder(previous, next);
        previous = next;
    }
    fileList_->setFocus();
}

std::vector<QWidget*> CMainDlg::TabOrder() {
    std::vector<QWidget*> order;
    for (const ButtonPlace& place : kButtons) {
        // The list has no entry in kButtons; it is slotted in just ahead of the home page link.
        // Without that link in the table, the list would drop out of the tab order.
        if (place.id == ButtonId::HomePage) order.push_back(fileList_);
        order.push_back(&button(place.id));
    }
    return order;
}

void CMainDlg::StyleButtons() {
    QStringList captions;
    for (const ButtonPlace& place : kButtons) {
        if (place.command && place.id != ButtonId::HomePage) captions << button(place.id).text();
    }
    // One font is chosen from all the command captions together, so the command buttons look
    // alike. The captions must be set before this, which is why BuildButtons runs first.
    const QFont commandFont = CommandButtonFont(captions);
    for (const ButtonPlace& place : kButtons) {
        CHoverButton& b = button(place.id);
        if (place.id == ButtonId::HomePage) {
            // The link may reach as far as the sidebar's right edge: with a sidebar of 150 and the
            // link at x 20, it gets 130.
            StyleLinkButton(b, background_, kSidebarWidth - b.x());
        } else if (place.command) {
            StyleCommandButton(b, background_, commandFont);
        } else {
            StyleCaptionButton(b, background_, QString::fromLatin1(CaptionIcon(place.id)));
        }
    }
}

void CMainDlg::OnCaptionButton(ButtonId id) {
    if (id == ButtonId::Help) {
        ShowHelpMenu();
    } else if (id == ButtonId::Minimize) {
        showMinimized();
    } else {
        // Goes through closeEvent, like a close request from the window manager.
        close();
    }
}

void CMainDlg::ExecuteCommand(CommandId command) {
    // While files are added or converted the window takes no commands.
    if (busy()) return;
    // The table pairs each format with its two commands, so converting is settled here, before the
    // switch.
    for (const ConvertCommands& convert : kConvertCommands) {
        if (command == convert.all) return ConvertAll(convert.format);
        if (command == convert.selected) return ConvertSelected(convert.format);
    }
    // There is no default case, so a compiler can warn when a new command is not handled. That is
    // why the convert commands are listed too.
    switch (command) {
        case CommandId::ConvertAllToMp3:
        case CommandId::ConvertAllToOgg:
        case CommandId::ConvertAllToWav:
        case CommandId::ConvertSelectedToMp3:
        case CommandId::ConvertSelectedToOgg:
        case CommandId::ConvertSelectedToWav:
            return;  // kConvertCommands, above
        case CommandId::AddFiles:
            return AddFiles();
        case CommandId::AddFolder:
            return AddFolder();
        case CommandId::Remove:
            return Remove();
        case CommandId::RemoveAll:
            return RemoveAll();
        case CommandId::PlaySource:
            return PlayFile(false);
        case CommandId::PlayDestination:
            return PlayFile(true);
        case CommandId::BrowseSourceFolder:
            return BrowseFolderOf(false);
        case CommandId::BrowseDestinationFolder:
            return BrowseFolderOf(true);
        case CommandId::Options:
            RunOptionsCommand(this, settings_, shell_, NameSampleRow());
            return;
        case CommandId::HelpTopics:
            return OpenHelpFile();
        case CommandId::TellAFriend:
            return OpenWebAddress(TellAFriendAddress());
        case CommandId::FeedbackAndSupport:
            return OpenWebAddress(FeedbackAddress());
        case CommandId::HomePage:
            return OpenWebAddress(kHomePage);
        case CommandId::CheckLatestVersion:
            return OpenWebAddress(UpdateCheckAddress());
        case CommandId::About:
            return ShowAbout();
    }
}

ListState CMainDlg::CurrentListState() const {
    ListState state;
    state.rowCount = list_.rowCount();
    const std::vector<int> selected = fileList_->SelectedRows();
    state.selectedCount = static_cast<int>(selected.size());
    // Points into the list itself, so the state is good only until the rows change; take a new one
    // each time it is needed.
    if (!selected.empty()) state.firstSelected = &list_.entry(selected.front());
    return state;
}

void CMainDlg::BuildShortcuts() {
    const auto bind = [this](const QKeySequence& keys, CommandId command) {
        auto* shortcut = new QShortcut(keys, this);
        // Works wherever the focus is within this window, unlike the menu key below, which needs
        // the focus on the list itself.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, command] { ExecuteCommand(command); });
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_O), CommandId::AddFiles);
    bind(QKeySequence(Qt::Key_Delete), CommandId::Remove);
    // F1 alone: with Shift, Ctrl or Alt it is another key.
    bind(QKeySequence(Qt::Key_F1), CommandId::HelpTopics);

    // The list's context menu from the keyboard: the menu key (a context-menu event) or Shift+F10.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), fileList_);
    menuKey->setContext(Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, &CMainDlg::ShowContextMenuFromKeyboard);
    // Both are watched: a right click arrives at the viewport, while the menu key's event goes to
    // the list, which holds the focus.
    fileList_->installEventFilter(this);
    fileList_->viewport()->installEventFilter(this);
    // The index under the pointer is not used; PlaySource takes the first selected row.
    connect(fileList_, &QAbstractItemView::doubleClicked, this,
            [this] { ExecuteCommand(CommandId::PlaySource); });
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu &&
        (watched == fileList_ || watched == fileList_->viewport())) {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() == QContextMenuEvent::Keyboard) {
            ShowContextMenuFromKeyboard();
        } else {
            ShowContextMenu(request->globalPos());
        }
        // Stops the event here, so neither the list nor a parent handles the same request again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CMainDlg::ShowContextMenu(const QPoint& globalPosition) {
    if (busy()) return;
    // Returns at once. The choice arrives later through ExecuteCommand, which checks again whether
    // the window is busy.
    menus_->context().popup(globalPosition);
}

void CMainDlg::ShowContextMenuFromKeyboard() {
    // Asked for from the keyboard: at the centre of the list.
    const QRect list = fileList_->geometry();
    // The list's geometry is in this window's coordinates, hence the mapping. A list at left 100
    // and 400 wide puts the menu at x 300 in the window.
    ShowContextMenu(
        mapToGlobal(QPoint(list.left() + list.width() / 2, list.top() + list.height() / 2)));
}

QPoint CMainDlg::HelpMenuPosition() {
    // The Help button's bottom-left corner.
    CHoverButton& help = button(ButtonId::Help);
    return help.mapToGlobal(QPoint(0, help.height()));
}

void CMainDlg::ShowHelpMenu() {
    menus_->help().popup(HelpMenuPosition());
}

void CMainDlg::AddFiles() {
    const QString filter =
        tr("All Support Files (*.ogg *.mp3 *.wav *.flac *.opus *.oga *.aif *.aiff *.aifc *.w64);;"
           "OGG Files (*.ogg);;MP3 Files (*.mp3);;WAV Files (*.wav);;FLAC Files (*.flac);;"
           "Opus Files (*.opus);;Ogg Audio Files (*.oga);;AIFF Files (*.aif *.aiff *.aifc);;"
           "Wave64 Files (*.w64);;All Files (*)");
    const QString start = BrowseStartFolder(memory_->addFilesFolder());
    // A chooser supplied through shell_ takes the place of Qt's file dialog.
    const QStringList chosen = shell_.chooseFiles
                                   ? shell_.chooseFiles(this, filter, start)
                                   : QFileDialog::getOpenFileNames(this, QString(), start, filter);
    // A cancelled dialog leaves the remembered folder as it was.
    if (chosen.isEmpty()) return;
    // One file is enough to learn the folder, since the files chosen in one dialog normally lie
    // together.
    memory_->SetAddFilesFolder(QFileInfo(chosen.front()).absolutePath());
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(path.toStdString());
    AddPaths(paths);
}

void CMainDlg::AddFolder() {
    QString start = QString::fromStdString(settings_.Folder);
    // The saved folder may have been deleted or unmounted since, so it is used only while it is
    // still a directory.
    if (start.isEmpty() || !QFileInfo(start).isDir()) start = FirstBrowseFolder();
    const std::optional<QString> folder = BrowseForFolder(this, tr("Please choose a folder:"), true,
                                                          start, PATH_MAX, shell_.chooseFolder);
    if (!folder) return;
    settings_.Folder = folder->toStdString();
    // Saved before the load starts, so the choice is kept even if adding the files fails.
    settings_.Save(AppSettings::kSaveFolder);
    AddFolderContents(*folder);
}

void CMainDlg::AddFolderContents(const QString& folder) {
    const std::string path = folder.toStdString();
    // The path is captured by value, because the function is moved into the session, which lives
    // on after this call returns.
    StartLoad([path](FileLoader& loader) { return loader.AddFolderContents(path); });
}

void CMainDlg::OnDropFiles(const std::vector<std::string>& items) {
    StartLoad([items](FileLoader& loader) { return loader.AddDroppedItems(items); });
}

void CMainDlg::AddPaths(const std::vector<std::string>& paths) {
    StartLoad([paths](FileLoader& loader) { return loader.LoadFiles(paths); });
}

void CMainDlg::StartLoad(std::function<LoadResult(FileLoader&)> load) {
    // Needed here as well as in ExecuteCommand, since drops do not pass through it. Replacing
    // load_ would destroy a load in progress.
    if (busy()) return;
    load_ = std::make_unique<LoadSession>(this, *model_, std::move(load));
    // Queued, because OnLoadFinished destroys the session, which must not happen while the session
    // is still emitting its signal.
    connect(load_.get(), &LoadSession::finished, this, &CMainDlg::OnLoadFinished,
            Qt::QueuedConnection);
    load_->start();
}

void CMainDlg::OnLoadFinished() {
    // Copied, since the next line destroys the session that holds it.
    const LoadResult result = load_->result();
    // Done before the message and the signal, so the window is no longer busy when either reaches
    // the user or a listener.
    load_.reset();
    if (result.failed > 0) {
        ShowMessage(this, QMessageBox::Warning, LoadFailureText(result));
    }
    // Sent even when some files failed, since others may have been added.
    emit filesAdded();
}

void CMainDlg::ConvertAll(FormatCode target) {
    BatchFiles batch = FilesOfAllRows(list_);
    // The batch itself says why it cannot start, and that reason picks the message.
    // ConvertSelected does the same for the selected rows.
    if (batch.start != BatchStart::Started) {
        ShowMessage(this, QMessageBox::Information, tr(BatchStartMessage(batch.start)));
        return;
    }
    StartBatch(std::move(batch.files), target);
}

std::optional<BatchFile> CMainDlg::NameSampleRow() const {
    const std::vector<int> selected = fileList_->SelectedRows();
    // The first selected row, or the list's first row when nothing is selected. In an empty list,
    // row 0 is not below the count of 0, so there is no sample.
    const int row = selected.empty() ? 0 : selected.front();
    if (row >= list_.rowCount()) return std::nullopt;
    BatchFiles files = FilesOfSelectedRows(list_, {row});
    if (files.files.empty()) return std::nullopt;
    // Moved explicitly, because returning a member of a local object would otherwise copy it.
    return std::move(files.files.front());
}

void CMainDlg::ConvertSelected(FormatCode target) {
    BatchFiles batch = FilesOfSelectedRows(list_, fileList_->SelectedRows());
    if (batch.start != BatchStart::Started) {
        ShowMessage(this, QMessageBox::Information, tr(BatchStartMessage(batch.start)));
        return;
    }
    StartBatch(std::move(batch.files), target);
}

void CMainDlg::StartBatch(std::vector<BatchFile> files, FormatCode target) {
    // The order matters here: the session first, as the lock takes its dialog, then the
    // connections, and the start last.
    batch_ = std::make_unique<BatchSession>(this, *model_, *fileList_, settings_, std::move(files),
                                            target);
    connect(batch_.get(), &BatchSession::finished, this, &CMainDlg::OnBatchFinished,
            Qt::QueuedConnection);
    batchLock_ =
        std::make_unique<BatchWindowLock>(*this, batch_->dialog(), &button(ButtonId::Minimize));
    // The notification's "Open folder" shows the batch's first target, as the end of a batch
    // does under the option; the window may have gone by the time the user chooses it.
    const QPointer<CMainDlg> window(this);
    // Copied as paths, because the session is gone once the batch has ended, and the rows may have
    // been sorted or removed before the notification is answered.
    std::vector<std::string> sources;
    for (const BatchFile& file : batch_->files()) sources.push_back(file.sourcePath);
    // The first function tells whether the user can be watching: the window is not minimised and
    // one of the application's windows is active.
    AnnounceBatch(
        *batch_, shell_.desktopSignals, shell_.longBatch,
        [this] { return !isMinimized() && QApplication::activeWindow() != nullptr; },
        [window, sources] {
            if (window) window->ShowFirstTarget(sources);
        });
    // Started only when everything is connected, so even a very short batch cannot end unnoticed.
    batch_->start();
}

void CMainDlg::OnBatchFinished() {
    // Copied before the reset below destroys the session; the sources are still needed to find the
    // targets.
    const std::vector<BatchFile> files = batch_->files();
    batch_.reset();
    batchLock_.reset();
    if (settings_.BrowseOutputFolder) {
        std::vector<std::string> sources;
        for (const BatchFile& file : files) sources.push_back(file.sourcePath);
        ShowFirstTarget(sources);
    }
    emit batchFinished();
}

void CMainDlg::ShowFirstTarget(const std::vector<std::string>& sources) {
    // Every row of the batch, reached or not: a row not reached keeps an earlier target.
    std::vector<std::string> targets;
    for (const std::string& source : sources) {
        // Looked up by path, as row numbers may have changed. If b was removed from a, b, c,
        // FindRow gives -1 for it and the targets of a and c remain, in batch order.
        const int row = list_.FindRow(source);
        if (row >= 0) targets.push_back(list_.entry(row).targetPath);
    }
    // Nothing is opened when none of the targets can be shown.
    if (const auto shown = FirstTargetToShow(targets); shown) {
        shell_.showInExplorer(QString::fromStdString(*shown));
    }
}

void CMainDlg::Remove() {
    const std::vector<int> selected = fileList_->SelectedRows();
    if (selected.empty()) {
        ShowMessage(this, QMessageBox::Information, tr("You should select a file at least."));
        return;
    }
    // Goes through the model, not list_, so the view hears of the removal.
    model_->RemoveRows(selected);
}

void CMainDlg::RemoveAll() {
    if (list_.rowCount() == 0) {
        ShowMessage(this, QMessageBox::Information, tr("There aren't files in list."));
        return;
    }
    model_->RemoveAllRows();
}

void CMainDlg::PlayFile(bool destination) {
    const WaitCursor wait;
    const std::vector<int> selected = fileList_->SelectedRows();
    if (selected.empty()) return;
    const FileEntry& entry = list_.entry(selected.front());
    // Opened in the program the desktop plays the type with; the outcome is not reported.
    shell_.openUrl(QString::fromStdString(destination ? entry.targetPath : entry.sourcePath));
}

void CMainDlg::BrowseFolderOf(bool destination) {
    const std::vector<int> selected = fileList_->SelectedRows();
    if (selected.empty()) return;
    const FileEntry& entry = list_.entry(selected.front());
    const std::string& path = destination ? entry.targetPath : entry.sourcePath;
    // A row without a target has no folder to show yet.
    if (path.empty()) return;
    const WaitCursor wait;
    shell_.showInExplorer(QString::fromStdString(path));
}

void CMainDlg::OpenWebAddress(const std::string& address) {
    const WaitCursor wait;
    shell_.openUrl(QString::fromStdString(address));
}

void CMainDlg::ShowAbout() {
    // Modal, without a loop of its own: the window's loop runs it.
    auto* about = new CAboutDlg(shell_, this);
    // The dialog deletes itself when closed, so no pointer to it is kept.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

void CMainDlg::OpenHelpFile() {
    help_->OpenHelpFile();
}

HelpWindow* CMainDlg::helpWindow() const {
    return help_->window();
}

void CMainDlg::SetHelpFolder(const QString& folder) {
    help_->SetHelpFolder(folder);
}

void CMainDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    memory_->RestoreColumns();
    if (firstRun_) {
        // Cleared before the call is posted, because showEvent can come again, for example after
        // the window was hidden.
        firstRun_ = false;
        // Posted to the event loop, so the help opens after the window has finished showing. It
        // never meets the warning below, as firstRun_ is set only when the settings file is
        // usable.
        QTimer::singleShot(0, this, &CMainDlg::OpenHelpFile);
    }
    if (unusableStore_) {
        unusableStore_ = false;
        const QString store = QString::fromStdString(settings_.StoreFile().string());
        QTimer::singleShot(0, this, [this, store] {
            ShowMessage(this, QMessageBox::Warning,
                        tr("The settings file %1 is not a regular file. The options start from "
                           "their defaults, and changes to them are not saved.")
                            .arg(store));
        });
    }
}

// RenderBackground asks for another paint, but by then the stored ratio matches, so the repainting
// does not go on for ever.
void CMainDlg::paintEvent(QPaintEvent*) {
    // Moved to a screen of another pixel ratio: draw the picture anew for it.
    if (backgroundRatio_ != devicePixelRatioF()) RenderBackground();
    QPainter painter(this);
    if (!background_.isNull()) painter.drawPixmap(0, 0, background_);
}

void CMainDlg::mousePressEvent(QMouseEvent* event) {
    // A press on free background drags the window; the list and the buttons take their own.
    if (event->button() == Qt::LeftButton && !busy() && windowHandle() != nullptr) {
        // Without a frame there is no title bar to drag, so the move is handed to the window
        // system. The handle is null until the native window exists.
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CMainDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (busy() || !event->mimeData()->hasUrls()) return;
    // One local file is enough to take the drag; dropEvent picks out the local ones. A web link
    // dragged along with a file adds just the file.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            // The files are added to the list, never moved: the cursor says copy, whatever the
            // file manager proposed.
            if (!(event->possibleActions() & Qt::CopyAction)) return;
            event->setDropAction(Qt::CopyAction);
            event->accept();
            return;
        }
    }
}

void CMainDlg::dropEvent(QDropEvent* event) {
    // Checked again, because a run may have started between the drag's entering and the drop.
    if (busy()) return;
    std::vector<std::string> items;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) items.push_back(url.toLocalFile().toStdString());
    }
    if (items.empty() || !(event->possibleActions() & Qt::CopyAction)) return;
    // Copy, so that a file manager that proposed a move leaves its files where they are.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    OnDropFiles(items);
}

void CMainDlg::AskToCancelBatch() {
    // One question at a time: a further close request brings the open one to the front.
    if (closeQuestion_) {
        closeQuestion_->raise();
        closeQuestion_->activateWindow();
        return;
    }
    // Over the progress dialog, which it replaces as the thing to answer; the batch goes on
    // meanwhile, and the question goes with the dialog if the batch ends first.
    QWidget* over = batch_ && batch_->dialog() ? static_cast<QWidget*>(batch_->dialog()) : this;
    const QString question =
        tr("Files are being converted. Cancel the conversion and close Sonalto?");
    const QString detail = tr("The file in hand is stopped and nothing of it is left behind.");
    const QString caption = QCoreApplication::translate("sonalto::ui", kAppCaption);
    closeQuestion_ = new QMessageBox(QMessageBox::Question, caption, question,
                                     QMessageBox::Yes | QMessageBox::No, over);
    closeQuestion_->setInformativeText(detail);
    // Pressing Enter by habit keeps the conversion going.
    closeQuestion_->setDefaultButton(QMessageBox::No);
    closeQuestion_->setAttribute(Qt::WA_DeleteOnClose);
    closeQuestion_->setWindowModality(Qt::WindowModal);
    // open() below does not wait, so the answer arrives here. Any answer but Yes leaves the batch
    // running and the window open.
    connect(closeQuestion_, &QMessageBox::finished, this, [this](int answer) {
        if (answer != QMessageBox::Yes) return;
        // Must be set before close(), or closeEvent would ask the same question again.
        closeAnswered_ = true;
        close();
    });
    closeQuestion_->open();
}

void CMainDlg::closeEvent(QCloseEvent* event) {
    // The first request during a batch is refused and turned into the question; after a Yes,
    // close() comes back here with closeAnswered_ set and passes. A load in progress is stopped
    // without asking.
    if (batch_ && !closeAnswered_) {
        event->ignore();
        AskToCancelBatch();
        return;
    }
    // A run in progress is stopped and waited for, so no file is left half written.
    load_.reset();
    batch_.reset();
    batchLock_.reset();
    memory_->Save();
    QWidget::closeEvent(event);
}

}  // namespace sonalto::ui
