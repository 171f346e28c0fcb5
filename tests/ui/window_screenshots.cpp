// Takes pictures of the real window on the screen it is given (an X display, usually Xvfb):
// the empty window, a filled list, the hover and pressed states of the buttons, a running batch
// with its progress dialog, the two menus, the About box, the help, the longest statuses, the
// keyboard's focus mark, what it says of files that failed and the options sheet. Run by
// scripts/screenshots.sh; a second argument "options" takes the options sheet only (for a run in
// another language).
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "settings/app_settings.h"
#include "ui/desktop/help_window.h"
#include "ui/desktop/translations.h"
#include "ui/look/app_style.h"
#include "ui/look/hover_button.h"
#include "ui/options/opt_mp3_page.h"
#include "ui/options/opt_ogg_page.h"
#include "ui/options/opt_sheet.h"
#include "ui/options/tag_editor_dialog.h"
#include "ui/runs/progress_dialogs.h"
#include "ui/window/about_dlg.h"
#include "ui/window/file_list_ctrl.h"
#include "ui/window/file_table_model.h"
#include "ui/window/main_dlg.h"
#include "ui/window/main_menus.h"
#include "window_test_support.h"

namespace {

using sonalto::ui::ButtonId;
using sonalto::ui::CMainDlg;

void Save(const QString& folder, const QString& name) {
    QApplication::processEvents();
    QTest::qWait(300);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(folder).filePath(name);
    shot.save(path);
    std::printf("%s\n", qPrintable(path));
}

// The options sheet on each of its pages, and the tag editor over it.
void SaveOptionsPictures(const QString& out, const std::string& folder, QWidget* owner) {
    sonalto::AppSettings settings(folder + "/options.conf");
    settings.AutoDestMP3EncodingParam = 0;
    settings.ID3TagOpt = sonalto::TAG_FIXED;
    settings.AmplifyMP3 = 1;
    settings.AmplifyMP3Coeff = 150;
    settings.AutoDestOGGEncodingParam = 0;
    settings.OGGBitRate = 160000;
    settings.DestOutputFolderOpt = sonalto::OUTPUT_SPECIFIED_FOLDER;
    settings.DestSpecifiedFolder = "/home/ann/Music/Converted/";
    settings.CreateDirs = 1;
    settings.ReplayGainOpt = sonalto::REPLAYGAIN_WRITE;
    settings.ReplayGainAlbum = 1;
    sonalto::SetFieldText(settings.ID3Tag.artist, "The Lanterns");
    sonalto::SetFieldText(settings.ID3Tag.album, "Night Harbour");
    sonalto::SetFieldText(settings.ID3Tag.year, "2024");
    settings.ID3Tag.genre = 17;
    settings.ID3Tag.hasTrack = 1;
    settings.ID3Tag.track = 4;
    settings.NamePattern = "{albumartist|artist}/{year} - {album}/{track:02} {title}";
    const sonalto::BatchFile sample{
        0, SONALTO_FIXTURES "/sources/tagged16_stereo.flac", sonalto::FORMAT_FLAC, 0, {}, {}};
    sonalto::ui::COptSheet sheet(settings, sonalto::ui::DesktopShell{}, owner, sample);
    sheet.move(60, 40);
    sheet.open();
    if (!QTest::qWaitForWindowExposed(&sheet)) return;
    const char* names[] = {"options-mp3.png",     "options-ogg.png",  "options-wav.png",
                           "options-flac.png",    "options-opus.png", "options-output.png",
                           "options-loudness.png"};
    static_assert(std::size(names) == sonalto::ui::COptSheet::kPageCount);
    for (int page = 0; page < sonalto::ui::COptSheet::kPageCount; ++page) {
        sheet.tabs().setCurrentIndex(page);
        Save(out, names[page]);
    }
    sheet.tabs().setCurrentIndex(sonalto::ui::COptSheet::kMp3Page);
    sheet.mp3Page().tagGroup().editButton().click();
    Save(out, "tag-editor.png");
    if (auto* editor = sheet.mp3Page().tagGroup().editor()) editor->reject();
    sheet.reject();
}

// The context menu on a selected row with the mouse on an item, the help menu under its button,
// the About box and the help window.
void ShootCommands(CMainDlg& window, const QString& out) {
    using sonalto::ui::CommandId;
    window.fileList().clearSelection();
    window.fileList().selectionModel()->select(
        window.model().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QRect row = window.fileList().visualRect(window.model().index(1, 0));
    QMenu& context = window.menus().context();
    window.ShowContextMenu(window.fileList().viewport()->mapToGlobal(row.center()));
    QTest::qWait(100);
    for (QAction* action : context.actions()) {
        if (action->data().toInt() == int(CommandId::ConvertSelectedToOgg)) {
            QTest::mouseMove(&context, context.actionGeometry(action).center());
        }
    }
    Save(out, "context-menu.png");
    // The submenu of every target, opened by the mouse resting on its item.
    for (QAction* action : context.actions()) {
        if (action->menu() != nullptr) {
            QTest::mouseMove(&context, context.actionGeometry(action).center());
            QTest::qWait(600);
            break;
        }
    }
    Save(out, "context-menu-targets.png");
    context.hide();

    window.ShowHelpMenu();
    Save(out, "help-menu.png");
    window.menus().help().hide();

    window.ExecuteCommand(CommandId::About);
    auto* about = window.findChild<sonalto::ui::CAboutDlg*>();
    if (about != nullptr) {
        about->move(window.geometry().center() - about->rect().center());
        Save(out, "about.png");
        about->close();
    }

    window.ExecuteCommand(CommandId::HelpTopics);
    if (auto* help = window.helpWindow()) {
        // A page further on, so that Back is enabled, and a word found in it.
        help->browser().setSource(
            QUrl::fromLocalFile(QStringLiteral(SONALTO_HELP_FOLDER "options.html")));
        help->findField().setFocus();
        QTest::keyClicks(&help->findField(), "output folder");
    }
    Save(out, "help.png");
    if (window.helpWindow() != nullptr) window.helpWindow()->close();
}

// The statuses that need the most room, sorted by length so the heading shows its arrow, and the
// keyboard's focus mark on a command button and on the link.
void ShootStatusesAndFocus(CMainDlg& window, const QString& out) {
    sonalto::ui::FileTableModel& model = window.model();
    const char* statuses[] = {
        "Target file name is same as original file",
        "Skipped. Please use Corvanta (corvanta.example.com) to convert between WAV and MP3.",
        "Target exists and skipped",
        "Conversion Failure",
        "Cancelled",
        "Failed to create folder \"/home/ann/Music/Converted/Live at the Harbour\"",
    };
    for (int row = 0; row < model.rowCount() && row < int(std::size(statuses)); ++row) {
        model.SetStatus(row, statuses[row]);
    }
    window.fileList().clearSelection();
    QHeaderView* heading = window.fileList().header();
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(1) + 5, 5));
    window.fileList().scrollToTop();
    Save(out, "statuses.png");
    // Converted by a batch that measured the targets: each name with its loudness.
    for (int row = 0; row < model.rowCount() && row < 4; ++row) {
        sonalto::FileResult result(
            sonalto::FileOutcome::Converted,
            "/home/ann/Music/Converted/track " + std::to_string(row + 1) + ".ogg", {});
        result.loudness = -14.2 - 1.7 * row;
        model.ApplyResult(row, result);
    }
    Save(out, "loudness.png");

    window.activateWindow();
    window.button(ButtonId::Options).setFocus(Qt::TabFocusReason);
    QTest::keyClick(&window.button(ButtonId::Options), Qt::Key_Backtab);
    Save(out, "focus.png");
    window.button(ButtonId::HomePage).setFocus(Qt::TabFocusReason);
    Save(out, "focus-link.png");
    // The list's own mark: the current row, not selected, with the keyboard in the list.
    window.fileList().setFocus(Qt::TabFocusReason);
    window.fileList().clearSelection();
    window.fileList().selectionModel()->setCurrentIndex(window.model().index(3, 0),
                                                        QItemSelectionModel::NoUpdate);
    Save(out, "focus-list.png");
}

// What the window says of files that failed: the report of files that could not be listed,
// then, after a batch of damaged sources normalised under a low ceiling, a failed file's
// reason and a converted file's warnings in the status's tooltip.
void ShootFailedFiles(CMainDlg& window, const QString& out, const std::string& folder) {
    window.RemoveAll();
    const QString fixtures = QStringLiteral(SONALTO_FIXTURES);
    const QTemporaryDir damaged;
    QFile::copy(fixtures + "/realworld/cut_ogg.ogg", damaged.filePath("cut short.ogg"));
    QFile::copy(fixtures + "/realworld/cut_mp3.mp3", damaged.filePath("cut short.mp3"));
    QFile::copy(fixtures + "/loudness/replaygain-tagged.flac", damaged.filePath("loud.flac"));
    QFile header(fixtures + "/cli/tone.wav");
    QFile headerOnly(damaged.filePath("header only.wav"));
    if (header.open(QIODevice::ReadOnly) && headerOnly.open(QIODevice::WriteOnly)) {
        headerOnly.write(header.read(44));
    }
    headerOnly.close();
    const std::string pipe = damaged.filePath("pipe.wav").toStdString();
    ::mkfifo(pipe.c_str(), 0600);
    const std::vector<std::string> paths = {pipe,
                                            damaged.filePath("gone.mp3").toStdString(),
                                            damaged.filePath("cut short.ogg").toStdString(),
                                            damaged.filePath("cut short.mp3").toStdString(),
                                            damaged.filePath("header only.wav").toStdString(),
                                            damaged.filePath("loud.flac").toStdString()};
    QSignalSpy added(&window, &CMainDlg::filesAdded);
    window.AddPaths(paths);
    for (int i = 0; i < 100 && window.findChild<QMessageBox*>() == nullptr; ++i) QTest::qWait(50);
    Save(out, "load-failures.png");
    if (auto* box = window.findChild<QMessageBox*>()) box->accept();
    added.wait(2000);

    window.settings().NormalizeLoudness = 1;
    window.settings().NormalizeLufs = -5;
    window.settings().TruePeakCeiling = -90;
    window.settings().DestSpecifiedFolder = folder + "/damaged";
    QSignalSpy finished(&window, &CMainDlg::batchFinished);
    window.ConvertAll(sonalto::FORMAT_OGG);
    finished.wait(60000);
    sonalto::ui::CFileListCtrl& list = window.fileList();
    list.clearSelection();
    for (const auto& [name, picture] : {std::pair{"header only.wav", "failed-reason.png"},
                                        {"cut short.ogg", "warnings.png"},
                                        {"loud.flac", "normalised.png"}}) {
        for (int row = 0; row < window.model().rowCount(); ++row) {
            const QModelIndex status = window.model().index(row, sonalto::COLUMN_STATUS);
            if (window.model().index(row, 0).data().toString() != QLatin1String(name)) continue;
            // The mouse resting on the status, as the view's own tooltip is asked for.
            const QPoint at = list.visualRect(status).center();
            QTest::mouseMove(list.viewport(), at);
            QHelpEvent rest(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
            QApplication::sendEvent(list.viewport(), &rest);
            Save(out, picture);
            QToolTip::hideText();
        }
    }
}

// A dark desktop theme, as a user of one has it: light text on dark grounds in every role.
QPalette DarkDesktopPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x24, 0x24, 0x24), text(0xF0, 0xF0, 0xF0);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, QColor(0x2E, 0x2E, 0x2E));
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::BrightText, Qt::white);
        dark.setColor(group, QPalette::Highlight, QColor(0x3D, 0x7A, 0xC4));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::ToolTipBase, QColor(0x20, 0x20, 0x20));
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::Link, QColor(0x7A, 0xB8, 0xFF));
        dark.setColor(group, QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
        dark.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        dark.setColor(group, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        dark.setColor(group, QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
        dark.setColor(group, QPalette::Dark, QColor(0x1C, 0x1C, 0x1C));
        dark.setColor(group, QPalette::Shadow, Qt::black);
    }
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::Window, window);
    dark.setColor(QPalette::Disabled, QPalette::Base, base);
    dark.setColor(QPalette::Disabled, QPalette::Button, window);
    return dark;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    sonalto::ui::SetUpApplication(application);
    sonalto::ui::InstallTranslations(application);
    // SONALTO_SCREENSHOT_PALETTE=dark: the pictures under a dark desktop theme.
    if (qEnvironmentVariable("SONALTO_SCREENSHOT_PALETTE") == QLatin1String("dark")) {
        QApplication::setPalette(DarkDesktopPalette());
    }
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);
    // "options": only the options sheet, as for a run in another language.
    const bool optionsOnly = argc > 2 && QString::fromLocal8Bit(argv[2]) == "options";

    QTemporaryDir work;
    const std::string folder = work.path().toStdString();
    if (optionsOnly) {
        // An owner, as the window is the sheet's owner in the program.
        QWidget owner;
        owner.setGeometry(20, 20, 200, 100);
        owner.show();
        SaveOptionsPictures(out, folder, &owner);
        return 0;
    }
    sonalto::AppSettings settings(folder + "/settings.conf");
    settings.CheckFirstRun();  // the help is shown on its own picture
    CMainDlg window(settings);
    window.SetHelpFolder(QStringLiteral(SONALTO_HELP_FOLDER));
    window.settings().BrowseOutputFolder = 0;
    window.settings().DestOutputFolderOpt = sonalto::OUTPUT_SPECIFIED_FOLDER;
    window.settings().DestSpecifiedFolder = folder + "/converted";
    window.move(40, 40);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    Save(out, "empty.png");

    // A list of real files: a FLAC and an Opus file first, so that their rows show at the top;
    // then the test fixtures, and three long tones, which the batch picture catches in hand at
    // once.
    const QString fixtures = QStringLiteral(SONALTO_FIXTURES);
    const QTemporaryDir first;
    QFile::copy(fixtures + "/sources/tagged16_stereo.flac", first.filePath("album track.flac"));
    QFile::copy(fixtures + "/sources/tagged_96k.opus", first.filePath("podcast.opus"));
    QFile::copy(
        fixtures + "/cli/tone.ogg",
        first.filePath(QStringLiteral("Ein sehr langer Dateiname aus Kyōto 日本語の歌.ogg")));
    QSignalSpy firstAdded(&window, &CMainDlg::filesAdded);
    window.AddFolderContents(first.path());
    firstAdded.wait(20000);
    for (const char* area : {"cli", "filelist", "stream", "convert"}) {
        const QDir source(fixtures + "/" + area);
        for (const QString& name : source.entryList({"*.ogg", "*.mp3", "*.wav"}, QDir::Files)) {
            // The fixture that is no audio file would bring up the failure report.
            if (name != QLatin1String("not-audio.wav")) {
                QFile::copy(source.filePath(name), work.filePath(name));
            }
        }
    }
    for (const char* name : {"/long tone.wav", "/long tone 2.wav", "/long tone 3.wav"}) {
        sonalto::ui::test::WriteTone(folder + name, 180);
    }
    QSignalSpy added(&window, &CMainDlg::filesAdded);
    window.AddFolderContents(work.path());
    added.wait(20000);
    window.fileList().clearSelection();
    window.fileList().selectionModel()->select(
        window.model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Save(out, "filled.png");

    // The mouse over a command button.
    auto& convert = window.button(ButtonId::ConvertToOgg);
    QTest::mouseMove(&convert, convert.rect().center());
    QTest::qWait(100);
    Save(out, "hover.png");
    // Held down: the sunken look, released away from the button so nothing runs.
    auto& caption = window.button(ButtonId::Close);
    QTest::mouseMove(&caption, caption.rect().center());
    caption.setDown(true);
    auto& options = window.button(ButtonId::Options);
    options.setDown(true);
    Save(out, "pressed.png");
    caption.setDown(false);
    options.setDown(false);
    QTest::mouseMove(&window, QPoint(300, 20));

    // A batch caught while it converts the long file.
    QSignalSpy finished(&window, &CMainDlg::batchFinished);
    window.ConvertAll(sonalto::FORMAT_OGG);
    for (int i = 0; i < 600 && finished.isEmpty(); ++i) {
        QTest::qWait(50);
        auto* dialog = window.convertProgress();
        if (dialog != nullptr && dialog->isVisible() && i > 10) {
            Save(out, "batch.png");
            dialog->findChild<QPushButton*>()->click();
            break;
        }
    }
    finished.wait(60000);
    Save(out, "after-batch.png");
    ShootCommands(window, out);
    ShootStatusesAndFocus(window, out);
    ShootFailedFiles(window, out, folder);
    SaveOptionsPictures(out, folder, &window);
    return 0;
}
