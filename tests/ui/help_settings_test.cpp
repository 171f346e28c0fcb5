#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include "settings/setting_table.h"

namespace sonalto::ui {
namespace {

// The help's table of stored settings is written by hand beside the setting table: each stored
// name has a row there (a level's two settings share one), and a number alone in its row shows
// its default.
TEST(HelpSettingsPage, ListsEveryStoredSettingWithItsDefault) {
    QFile page(QStringLiteral(SONALTO_HELP_FOLDER "settings.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
    for (const SettingRow& row : SettingTable()) {
        const QString name = QStringLiteral("<code>%1</code>").arg(row.name);
        const QString alone = QStringLiteral("<tr><td>%1</td><td>").arg(name);
        bool listed = false;
        for (const QString& line : lines) {
            if (!line.startsWith(QStringLiteral("<tr><td><code>")) || !line.contains(name)) {
                continue;
            }
            listed = true;
            if (line.startsWith(alone) &&
                std::holds_alternative<int32_t AppSettings::*>(row.member)) {
                EXPECT_TRUE(line.startsWith(alone + QString::number(row.defaultValue) +
                                            QStringLiteral("</td>")))
                    << line.toStdString();
            }
        }
        EXPECT_TRUE(listed) << row.name;
    }
}

}  // namespace
}  // namespace sonalto::ui
