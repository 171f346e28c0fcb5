// Renders the program icon's SVG into the PNG sizes an icon theme looks for:
//   render_icon ICON.svg OUTPUT_FOLDER 16 32 48
// writes OUTPUT_FOLDER/16x16/apps/sonaltix.png and so on.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Exits with 2 on too few arguments, 1 when the SVG cannot be read or a PNG cannot be saved, and 0
// otherwise. Sizes written before a failure stay on disk.
int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icon ICON.svg OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    // The platform plugin is chosen when QGuiApplication is constructed, so this must come first;
    // it lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // Text that is not a number gives 0 and thus a null image, which the save below reports as
        // a failure.
        const int side = QString::fromLatin1(argv[i]).toInt();
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, side, side));
        painter.end();
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(side);
        QDir().mkpath(folder);
        if (!image.save(folder + QStringLiteral("/sonaltix.png"))) return 1;
    }
    return 0;
}
