/*
 * Picks the font family by asking the font database whether Tahoma is installed, then sets size,
 * weight and underline alike for either family.
 */
#include "ui/look/ui_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace sonalto::ui {

QFont WindowFont(bool bold, bool underline) {
    QFont font = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                     ? QFont(QStringLiteral("Tahoma"))
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

}  // namespace sonalto::ui
