#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "settings/app_settings.h"
#include "ui/window/main_dlg.h"

namespace sonalto::ui::test {

// A main window with settings of its own in a temporary folder, shown on the offscreen screen.
struct WindowFixture {
    QTemporaryDir folder;
    QTemporaryDir settingsFolder;  // apart, so the files of a run are all that is in `folder`
    std::unique_ptr<CMainDlg> window;
    std::vector<QString> shownFiles;
    std::vector<QString> openedUrls;
    bool exposed = false;

    WindowFixture() {
        // Not the user's first start, which would open the help beside every window.
        const std::string store = settingsFolder.filePath("settings.conf").toStdString();
        AppSettings(store).CheckFirstRun();
        window = std::make_unique<CMainDlg>(AppSettings(store));
        window->SetHelpFolder(QStringLiteral(SONALTO_HELP_FOLDER));
        window->shell().showInExplorer = [this](const QString& path) {
            shownFiles.push_back(path);
        };
        window->shell().openUrl = [this](const QString& address) {
            openedUrls.push_back(address);
            return kOpenSucceeded;
        };
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
    }

    std::string Path(const std::string& name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    // Copies a test fixture into the folder under `name`.
    std::string Copy(const std::string& fixture, const std::string& name) const {
        const std::string target = Path(name);
        QFile::copy(QStringLiteral(SONALTO_FIXTURES "/") + QString::fromStdString(fixture),
                    QString::fromStdString(target));
        return target;
    }
    // Adds the files and waits for the run to end.
    bool Add(const std::vector<std::string>& paths) {
        QSignalSpy done(window.get(), &CMainDlg::filesAdded);
        window->AddPaths(paths);
        return done.wait(30000);
    }
    std::string Status(int row) const { return window->model().list().text(row, COLUMN_STATUS); }
};

// The message box the window shows, if any; closes it.
inline QString TakeMessage(QWidget& window) {
    QString text;
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        if (box->isVisible()) text = box->text();
        box->close();
    }
    QApplication::processEvents();
    // The desktop gives the input back to the window when its message closes.
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window, 1000);
    return text;
}

// A 16-bit stereo 44100 Hz WAV file of a tone.
inline void WriteTone(const std::string& path, int seconds) {
    const uint32_t rate = 44100, frames = rate * uint32_t(seconds), bytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4), put32(36 + bytes), out.write("WAVEfmt ", 8), put32(16), put16(1),
        put16(2), put32(rate), put32(rate * 4), put16(4), put16(16), out.write("data", 4),
        put32(bytes);
    std::vector<int16_t> samples(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        samples[2 * i] = samples[2 * i + 1] = int16_t(8000 * std::sin(i * 0.0627));
    }
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
}

}  // namespace sonalto::ui::test
