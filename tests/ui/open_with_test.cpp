#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include "ui/desktop/instance_channel.h"
#include "ui/window/file_table_model.h"
#include "ui/window/open_requests.h"
#include "window_test_support.h"

namespace sonalto::ui {
namespace {

using test::WindowFixture;

QStringList Names(const FileListModel& list) {
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row) {
        names << QString::fromStdString(list.text(row, COLUMN_NAME));
    }
    return names;
}

// The program's own file arguments: relative ones against the folder it was started in, and
// "file:" addresses, as a file manager may pass them.
TEST(OpenWith, ArgumentsBecomeAbsolutePaths) {
    const QString here = QDir::currentPath();
    EXPECT_EQ(AbsolutePaths({QStringLiteral("a.ogg"), QStringLiteral("/m/b c.mp3"),
                             QStringLiteral("file:///m/d%20e.wav")}),
              QStringList({here + QStringLiteral("/a.ogg"), QStringLiteral("/m/b c.mp3"),
                           QStringLiteral("/m/d e.wav")}));
}

// The files of the first start go in as dropped items do: folders searched, other kinds left out.
TEST(OpenWith, ArgumentsOfTheFirstStartFillTheList) {
    WindowFixture f;
    auto* requests = new OpenRequests(*f.window);
    QDir().mkpath(QString::fromStdString(f.Path("album")));
    f.Copy("cli/tone.wav", "album/c.wav");
    const QStringList paths = {QString::fromStdString(f.Copy("cli/tone.ogg", "a.ogg")),
                               QString::fromStdString(f.Copy("cli/tone.mp3", "b.mp3")),
                               QString::fromStdString(f.Copy("cli/tone.ogg", "notes.txt")),
                               QString::fromStdString(f.Path("album"))};
    QSignalSpy done(f.window.get(), &CMainDlg::filesAdded);
    requests->Open(paths);
    ASSERT_TRUE(done.wait(30000));
    EXPECT_EQ(
        Names(f.window->model().list()),
        QStringList({QStringLiteral("a.ogg"), QStringLiteral("b.mp3"), QStringLiteral("c.wav")}));
}

// A second start of the real program hands its file to this window and ends, no second window.
TEST(OpenWith, SecondStartAddsToTheFirstWindow) {
    WindowFixture f;
    QTemporaryDir runtime;
    InstanceChannel channel(QDir(runtime.path()).filePath(QStringLiteral("sonaltix.socket")));
    ASSERT_TRUE(channel.Listen());
    auto* requests = new OpenRequests(*f.window);
    QObject::connect(&channel, &InstanceChannel::pathsReceived, requests, &OpenRequests::Open);
    ASSERT_TRUE(f.Add({f.Copy("cli/tone.ogg", "a.ogg"), f.Copy("cli/tone.mp3", "b.mp3")}));
    f.Copy("cli/tone.wav", "c.wav");

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The leak check would judge the graphics libraries of a start that only passes files on.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(f.folder.path());
    QSignalSpy added(f.window.get(), &CMainDlg::filesAdded);
    QSignalSpy ended(&second, &QProcess::finished);
    second.start(QStringLiteral(SONALTO_GUI_PROGRAM), {QStringLiteral("c.wav")});
    ASSERT_TRUE(ended.wait(30000)) << "the second start kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_TRUE(added.count() > 0 || added.wait(30000));
    EXPECT_EQ(
        Names(f.window->model().list()),
        QStringList({QStringLiteral("a.ogg"), QStringLiteral("b.mp3"), QStringLiteral("c.wav")}));
}

// Files asked for while the window converts wait for the batch, then go in.
TEST(OpenWith, RequestWhileBusyWaitsForTheRun) {
    WindowFixture f;
    auto* requests = new OpenRequests(*f.window);
    const std::string tone = f.Path("long.wav");
    test::WriteTone(tone, 20);
    ASSERT_TRUE(f.Add({tone}));
    f.window->ConvertAll(FORMAT_OGG);
    ASSERT_TRUE(f.window->busy());
    requests->Open({QString::fromStdString(f.Copy("cli/tone.mp3", "late.mp3"))});
    EXPECT_TRUE(requests->pending());
    EXPECT_EQ(f.window->model().rowCount(), 1);

    QSignalSpy added(f.window.get(), &CMainDlg::filesAdded);
    ASSERT_TRUE(added.wait(60000));
    EXPECT_FALSE(requests->pending());
    EXPECT_EQ(Names(f.window->model().list()),
              QStringList({QStringLiteral("long.wav"), QStringLiteral("late.mp3")}));
}

// One listener per name: a live one keeps it, a socket file left by a crashed start is taken
// over, and a client that is not a start of ours is turned away.
TEST(OpenWith, ChannelKeepsOneListenerPerName) {
    QTemporaryDir runtime;
    const QString name = QDir(runtime.path()).filePath(QStringLiteral("sonaltix.socket"));
    {
        InstanceChannel first(name);
        ASSERT_TRUE(first.Listen());
        EXPECT_FALSE(InstanceChannel(name).Listen());

        QSignalSpy received(&first, &InstanceChannel::pathsReceived);
        QLocalSocket stranger;
        stranger.connectToServer(name);
        ASSERT_TRUE(stranger.waitForConnected(3000));
        stranger.write("GET / HTTP/1.0\r\n\r\n");
        stranger.flush();
        QSignalSpy closed(&stranger, &QLocalSocket::disconnected);
        EXPECT_TRUE(closed.wait(5000));
        EXPECT_EQ(received.count(), 0);
    }
    // A file where no one listens, as a killed start leaves it.
    QFile stale(name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    InstanceChannel next(name);
    EXPECT_FALSE(next.SendToRunning({QStringLiteral("/a.ogg")}, 500));
    EXPECT_TRUE(next.Listen());
}

}  // namespace
}  // namespace sonalto::ui
