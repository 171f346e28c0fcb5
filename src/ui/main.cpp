/*
 * Starts the program: it sets up the application, reads the command line, and either hands the
 * named paths to a running instance or opens the window and adds them there.
 */
#include <QApplication>
#include <QCommandLineParser>

#include "base/version.h"
#include "settings/app_settings.h"
#include "ui/desktop/instance_channel.h"
#include "ui/desktop/startup_probe.h"
#include "ui/desktop/translations.h"
#include "ui/look/app_style.h"
#include "ui/window/main_dlg.h"
#include "ui/window/open_requests.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    sonalto::ui::SetUpApplication(application);
    sonalto::ui::InstallTranslations(application);
    // Must come before the parser runs, because `--version` prints this value.
    QApplication::setApplicationVersion(QString::fromLatin1(sonalto::kFullVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Converts audio files to OGG Vorbis, MP3, WAV and FLAC. Files and folders "
                       "named here are added to the list; when the window is already open, "
                       "they are added to it."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Audio files, folders and shortcuts to add."),
                                 QStringLiteral("[FILE|FOLDER...]"));
    // Ends the process itself on `--help`, `--version` or an unknown option, so nothing below runs
    // then.
    parser.process(application);
    const QStringList paths = sonalto::ui::AbsolutePaths(parser.positionalArguments());

    // A window already open takes the files and comes to the front; this start ends there.
    sonalto::ui::InstanceChannel channel;
    if (channel.SendToRunning(paths)) return 0;
    // Another start may begin listening between the first send and `Listen`, so a failed `Listen`
    // tries sending once more. If that fails too, this start opens its own window.
    if (!channel.Listen() && channel.SendToRunning(paths)) return 0;

    sonalto::ui::CMainDlg window{sonalto::AppSettings()};
    auto* requests = new sonalto::ui::OpenRequests(window);
    QObject::connect(&channel, &sonalto::ui::InstanceChannel::pathsReceived, requests,
                     &sonalto::ui::OpenRequests::Open);
    window.show();
    sonalto::ui::WatchFirstExpose(window);
    // This start's own paths take the same route as those received later from other starts.
    requests->Open(paths);
    return application.exec();
}
