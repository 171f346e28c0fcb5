#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace sonalto::ui {

// The window's pictures, drawn as SVG and rendered when they are needed at the screen's pixel
// ratio, so they stay sharp on high-DPI screens.
class Artwork {
  public:
    // A picture of the artwork folder (for example "background"), at `size` logical pixels and
    // `devicePixelRatio`. A null pixmap when the picture is missing.
    static QPixmap Render(const QString& name, QSize size, qreal devicePixelRatio);
    // The picture at the size its SVG declares.
    static QPixmap Render(const QString& name, qreal devicePixelRatio);

    // The program icon at 16, 32 and 48 pixels, and scalable.
    static QIcon ProgramIcon();
    // The pointing hand shown over the window's buttons.
    static QCursor HandCursor(qreal devicePixelRatio);
};

}  // namespace sonalto::ui
