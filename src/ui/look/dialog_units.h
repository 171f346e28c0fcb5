#pragma once

#include <QFont>
#include <QRect>

namespace sonalto::ui {

// Dialogs are laid out in dialog units: a quarter of the font's average character width across
// and an eighth of its height down, so a dialog keeps its proportions with any font.
class DialogUnits {
  public:
    // The base units of a font: its average character width and its height, in pixels.
    explicit DialogUnits(const QFont& font);
    // Fixed base units, for a layout drawn for one font (the window's 8-point font: 6 x 13).
    DialogUnits(qreal averageCharWidth, int height) : across_(averageCharWidth), down_(height) {}

    int X(int units) const { return qRound(units * across_ / 4); }
    int Y(int units) const { return qRound(units * down_ / 8.0); }
    // A rectangle whose edges fall where the units put them.
    QRect Rect(int x, int y, int width, int height) const {
        return QRect(X(x), Y(y), X(x + width) - X(x), Y(y + height) - Y(y));
    }

  private:
    qreal across_ = 6;
    int down_ = 13;
};

}  // namespace sonalto::ui
