/*
 * Turns named SVG resources into pixmaps, an icon and a cursor. Each path comes from PathOf, which
 * registers the compiled-in resources on its first call, so no lookup can run before them. Nothing
 * is cached here: each call parses and renders again. A missing picture gives a null pixmap, which
 * the icon answers by leaving that size out and the cursor by using the system's pointing hand.
 */
#include "ui/look/artwork.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <mutex>

// The pictures are compiled into the window's static library, whose resource registration the
// linker would drop unless something refers to it.
static void RegisterArtwork() {
    // The macro declares a global function, so it has to be expanded outside any namespace.
    Q_INIT_RESOURCE(artwork);
}

namespace sonalto::ui {
namespace {

QString PathOf(const QString& name) {
    static std::once_flag registered;
    std::call_once(registered, RegisterArtwork);
    return QStringLiteral(":/artwork/%1.svg").arg(name);
}

}  // namespace

QPixmap Artwork::Render(const QString& name, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(PathOf(name));
    if (!renderer.isValid() || size.isEmpty()) return {};
    // A size of 24 x 24 at ratio 1.5 allocates 36 x 36 device pixels; with the ratio set on the
    // pixmap, the painter still works in the logical 24 x 24.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QPixmap Artwork::Render(const QString& name, qreal devicePixelRatio) {
    QSvgRenderer renderer(PathOf(name));
    if (!renderer.isValid()) return {};
    return Render(name, renderer.defaultSize(), devicePixelRatio);
}

QIcon Artwork::ProgramIcon() {
    QIcon icon;
    for (int side : {16, 32, 48, 256}) {
        const QPixmap pixmap = Render(QStringLiteral("app-icon"), QSize(side, side), 1.0);
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}

QCursor Artwork::HandCursor(qreal devicePixelRatio) {
    const QPixmap pixmap = Render(QStringLiteral("hand-cursor"), devicePixelRatio);
    if (pixmap.isNull()) return QCursor(Qt::PointingHandCursor);
    // The file names the fingertip: <!-- hotspot: X Y -->.
    int hotX = 0, hotY = 0;
    QFile file(PathOf(QStringLiteral("hand-cursor")));
    if (file.open(QIODevice::ReadOnly)) {
        const auto match = QRegularExpression(QStringLiteral("hotspot:\\s*(\\d+)\\s+(\\d+)"))
                               .match(QString::fromUtf8(file.read(512)));
        // Without a match in the first 512 bytes the hotspot stays at the picture's top-left
        // corner.
        if (match.hasMatch()) {
            hotX = match.captured(1).toInt();
            hotY = match.captured(2).toInt();
        }
    }
    return QCursor(pixmap, hotX, hotY);
}

}  // namespace sonalto::ui
