/*
 * Measures a font for the base units.
 */
#include "ui/look/dialog_units.h"

#include <QFontMetrics>
#include <QString>

namespace sonalto::ui {

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // 52 letters spanning 312 pixels give (12 + 1) / 2 = 6.5.
    across_ = (metrics.horizontalAdvance(alphabet) / 26.0 + 1) / 2;
    down_ = metrics.height();
}

}  // namespace sonalto::ui
