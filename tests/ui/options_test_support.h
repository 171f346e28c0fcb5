#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/app_settings.h"
#include "ui/desktop/desktop_shell.h"
#include "ui/options/opt_sheet.h"
#include "ui/options/options_command.h"

namespace sonalto::ui::test {

// Options over settings of their own, with a desktop that records what the sheet asks of it.
struct SheetFixture {
    QTemporaryDir folder;
    AppSettings settings{folder.filePath(QStringLiteral("settings.conf")).toStdString()};
    std::vector<QString> openedUrls;
    struct FolderRequest {
        QString title;
        QString start;
    };
    std::vector<FolderRequest> folderRequests;
    QString folderToChoose;  // empty: the user cancels
    DesktopShell shell;
    std::unique_ptr<COptSheet> sheet;
    std::optional<BatchFile> nameSample;  // the row the name pattern is shown on

    SheetFixture() {
        shell.openUrl = [this](const QString& address) {
            openedUrls.push_back(address);
            return kOpenSucceeded;
        };
        shell.showInExplorer = [](const QString&) {};
        shell.chooseFolder = [this](QWidget*, const QString& title, const QString& start) {
            folderRequests.push_back({title, start});
            return folderToChoose;
        };
    }

    // Builds the sheet from the settings as they are now and shows it.
    COptSheet& Open() {
        sheet = std::make_unique<COptSheet>(settings, shell, nullptr, nameSample);
        sheet->open();
        QApplication::processEvents();
        return *sheet;
    }
    // OK, and on success the pages copied into the settings. False when the sheet stayed open.
    bool Ok() {
        sheet->buttons().button(QDialogButtonBox::Ok)->click();
        QApplication::processEvents();
        if (sheet->result() != QDialog::Accepted) return false;
        sheet->CopyOut(settings);
        return true;
    }
    void ShowTab(int index) {
        sheet->tabs().setCurrentIndex(index);
        QApplication::processEvents();
    }
};

// What the user does to a drop-down list: selects the item and the list reports it activated.
inline void ChooseIndex(QComboBox& list, int index) {
    list.setCurrentIndex(index);
    emit list.activated(index);
    QApplication::processEvents();
}
inline void Choose(QComboBox& list, int number) {
    ChooseIndex(list, list.findData(number));
}
inline void ChooseText(QComboBox& list, const QString& text) {
    ChooseIndex(list, list.findText(text));
}

// The warning the widget shows, if any; closes it.
inline QString TakeWarning(QWidget& owner) {
    QString text;
    for (QMessageBox* box : owner.findChildren<QMessageBox*>()) {
        if (box->isVisible()) text = box->text();
        box->close();
    }
    QApplication::processEvents();
    return text;
}

// Whether the focus of `owner`'s window is on `field` (or inside it, a spin box's editor).
inline bool HasFocus(QWidget& owner, QWidget& field) {
    QWidget* focus = owner.window()->focusWidget();
    return focus != nullptr && (focus == &field || field.isAncestorOf(focus));
}

// Runs the options command over the fixture's settings: `act` on the open sheet, then OK or
// Cancel. Returns what the command returns.
inline bool RunCommand(SheetFixture& f, const std::function<void(COptSheet&)>& act, bool ok) {
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<COptSheet*>(QApplication::activeModalWidget());
        if (sheet == nullptr) return;
        act(*sheet);
        sheet->buttons().button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    return RunOptionsCommand(nullptr, f.settings, f.shell);
}

}  // namespace sonalto::ui::test
