/*
 * Paints a button from cached pixmaps. paintEvent turns the current state and pixel ratio into a
 * key, has Draw compose a look that is not cached yet, and copies the result to the screen.
 * Setters store a value and call Invalidate, which empties the cache; hover and focus changes only
 * ask for a repaint, because they are part of the key. The copied background is kept separately
 * and dropped when the button moves, changes size or gets another picture.
 */
#include "ui/look/hover_button.h"

#include <QEnterEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include "ui/look/artwork.h"

namespace sonalto::ui {

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover, false);
    // The drawing covers every pixel; nothing of the parent shows through unpainted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Text is drawn with this copy, not with the widget's font(), so later changes go through
    // SetTextFont.
    font_ = font();
}

void CHoverButton::SetTextFont(const QFont& font) {
    font_ = font;
    Invalidate();
}

void CHoverButton::SetTextColours(const QColor& normal, const QColor& hover) {
    normalText_ = normal;
    // If both colours are invalid, Draw falls back to the palette's button text colour.
    hoverText_ = hover.isValid() ? hover : normal;
    Invalidate();
}

void CHoverButton::SetTextOffset(QPoint offset) {
    textOffset_ = offset;
    Invalidate();
}

void CHoverButton::SetDrawText(bool draw) {
    drawText_ = draw;
    Invalidate();
}

void CHoverButton::SetDrawBorder(bool draw) {
    drawBorder_ = draw;
    Invalidate();
}

void CHoverButton::SetFlat(bool flat) {
    flat_ = flat;
    Invalidate();
}

void CHoverButton::SetPressedOffset(bool offset) {
    pressedOffset_ = offset;
    Invalidate();
}

void CHoverButton::SetDrawFocusRect(bool draw) {
    drawFocusRect_ = draw;
    Invalidate();
}

void CHoverButton::SetFocusMark(const QColor& colour, int inset) {
    focusColour_ = colour;
    focusInset_ = inset;
    Invalidate();
}

void CHoverButton::SetBackgroundPicture(const QPixmap* picture) {
    // Only the pointer is stored and it is read again while painting, so the pixmap must stay
    // alive as long as it is set here.
    backgroundPicture_ = picture;
    Invalidate(true);
}

bool CHoverButton::SetPictures(const QString& normal, const QString& hover, bool resize) {
    return SetImages(ImageKind::Picture, normal, hover, resize);
}

bool CHoverButton::SetIcons(const QString& normal, const QString& hover, bool resize) {
    return SetImages(ImageKind::Icon, normal, hover, resize);
}

bool CHoverButton::SetImages(ImageKind kind, const QString& normal, const QString& hover,
                             bool resize) {
    // Rendered at ratio 1 just to learn that the picture exists and its logical size; painting
    // renders it again at the real ratio. Checking before any field is assigned is what leaves the
    // button unchanged on failure.
    const QPixmap image = Artwork::Render(normal, 1.0);
    if (image.isNull()) return false;
    imageKind_ = kind;
    normalImage_ = normal;
    hoverImage_ = hover;
    imageSize_ = image.size();
    // The size depends on the border and offset flags at this moment; changing them later does not
    // resize the button.
    if (resize) setGeometry(QRect(pos(), imageSize_ + QSize(SizeIncrease(), SizeIncrease())));
    Invalidate();
    return true;
}

int CHoverButton::SizeIncrease() const {
    // The border takes 1 pixel on each side and the pressed shift 1 more, so both together add 3.
    return (pressedOffset_ ? 1 : 0) + (drawBorder_ ? 2 : 0);
}

QSize CHoverButton::sizeHint() const {
    // The current size is the preferred one, so a layout asks for what SetImages or a resize has
    // set.
    return size();
}

void CHoverButton::Invalidate(bool background) {
    drawnLooks_.clear();
    // A null background_ is the signal for Draw to cut the piece again. Most setters keep it,
    // since they do not change what lies under the button.
    if (background) background_ = QPixmap();
    update();
}

void CHoverButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (!hover_) {
        hover_ = true;
        update();
    }
}

void CHoverButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (hover_) {
        hover_ = false;
        update();
    }
}

void CHoverButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    Invalidate(true);
}

void CHoverButton::moveEvent(QMoveEvent* event) {
    QAbstractButton::moveEvent(event);
    // The background piece is cut at the button's position, so a move alone makes it wrong.
    Invalidate(true);
}

void CHoverButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    switch (event->type()) {
        // Palette colours and style-drawn text are baked into the cached looks, so these changes
        // make them out of date.
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            Invalidate();
            break;
        default:
            break;
    }
}

void CHoverButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void CHoverButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void CHoverButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button as Space does; it goes no further, to the window.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Shows the pressed look briefly and emits the click on release, after this handler has
        // returned.
        animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CHoverButton::paintEvent(QPaintEvent*) {
    const Look look{hover_, isDown(), !isEnabled(), hasFocus()};
    const qreal ratio = devicePixelRatioF();
    // The low four bits hold the state and the rest the ratio in hundredths: hover and focus at
    // 1.5 give 1 + 8 + (150 << 4) = 2409. A move to a screen with another ratio therefore finds no
    // old look.
    const int key = (look.hover ? 1 : 0) | (look.pressed ? 2 : 0) | (look.disabled ? 4 : 0) |
                    (look.focused ? 8 : 0) | (qRound(ratio * 100) << 4);
    auto drawn = drawnLooks_.find(key);
    if (drawn == drawnLooks_.end()) drawn = drawnLooks_.insert(key, Draw(look, ratio));
    QPainter painter(this);
    painter.drawPixmap(0, 0, *drawn);
}

QPixmap CHoverButton::Draw(const Look& look, qreal ratio) const {
    QPixmap pixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, and areas no later step covers must stay see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);

    // 1. The piece of the parent's picture under the button, copied once.
    if (backgroundPicture_ != nullptr && !backgroundPicture_->isNull()) {
        if (background_.isNull()) {
            const qreal pictureRatio = backgroundPicture_->devicePixelRatio();
            // Widget coordinates are scaled to the picture's own pixels: x = 10 on a picture of
            // ratio 2 starts at column 20.
            const QRect source(qRound(x() * pictureRatio), qRound(y() * pictureRatio),
                               qRound(width() * pictureRatio), qRound(height() * pictureRatio));
            background_ = backgroundPicture_->copy(source);
            background_.setDevicePixelRatio(pictureRatio);
        }
        painter.drawPixmap(0, 0, background_);
    }

    // 2. The border, and 3. the pressed offset.
    QRect content = rect();
    // DrawBorder also shrinks `content`, so it must run before the image, text and focus steps.
    // The shift follows it, so the border stays still while the rest moves.
    DrawBorder(painter, content, look);
    if (look.pressed && pressedOffset_) content.translate(1, 1);

    // 4. The picture or icon.
    DrawImage(painter, content, look, ratio);

    // 5. The text, one line, centred in the content moved by the text offset.
    if (drawText_ && !text().isEmpty()) {
        // The later checks win: an invalid colour falls back to the palette, and the disabled
        // colour replaces either.
        QColor colour = look.hover || look.pressed ? hoverText_ : normalText_;
        if (!colour.isValid()) colour = palette().color(QPalette::ButtonText);
        if (look.disabled) colour = palette().color(QPalette::Disabled, QPalette::WindowText);
        painter.setFont(font_);
        painter.setPen(colour);
        // NoRole makes the style use the pen set above instead of a palette colour.
        style()->drawItemText(&painter, content.translated(textOffset_),
                              Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                              palette(), true, text(), QPalette::NoRole);
    }

    // 6. The focus rectangle inside the content.
    if (look.focused && drawFocusRect_) {
        const QColor colour =
            focusColour_.isValid() ? focusColour_ : palette().color(QPalette::WindowText);
        painter.setPen(QPen(colour, 1, Qt::DotLine));
        // A 1-pixel pen draws one column and row beyond the rectangle's size, hence the extra -1.
        // With content 100 wide and inset 3, the frame covers columns 3 to 96, leaving 3 free on
        // each side.
        painter.drawRect(
            content.adjusted(focusInset_, focusInset_, -focusInset_ - 1, -focusInset_ - 1));
    }
    return pixmap;
}

void CHoverButton::DrawBorder(QPainter& painter, QRect& content, const Look& look) const {
    if (!drawBorder_) return;
    // A flat border appears only in these states; one that is not flat is always shown.
    const bool shown = !flat_ || look.hover || look.pressed || look.focused;
    if (shown) {
        const bool sunken = look.pressed;
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const QRect r = rect();
        // Light on the top and left looks raised; swapping the colours while pressed looks sunken.
        // The second pair of lines is drawn last and so owns the corners it shares with the first.
        painter.setPen(sunken ? dark : light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(sunken ? light : dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    // The content shrinks whether or not a flat border was drawn.
    content.adjust(1, 1, -1, -1);
}

void CHoverButton::DrawImage(QPainter& painter, const QRect& content, const Look& look,
                             qreal ratio) const {
    if (imageKind_ == ImageKind::None) return;
    // A disabled button keeps the normal image even under the mouse, and an empty hover name means
    // there is no second image.
    const bool useHover = !hoverImage_.isEmpty() && (look.hover || look.pressed) && !look.disabled;
    QPixmap image = Artwork::Render(useHover ? hoverImage_ : normalImage_, imageSize_, ratio);
    if (image.isNull()) return;
    if (imageKind_ == ImageKind::Picture) {
        // A picture is pinned to the corner, not centred, so the spare pixel from SizeIncrease
        // stays at the right and bottom for the pressed shift.
        painter.drawPixmap(content.topLeft(), image);
        return;
    }
    if (look.disabled) {
        // A disabled icon is drawn in the style's disabled form.
        image = QIcon(image).pixmap(imageSize_, ratio, QIcon::Disabled);
    }
    // An icon 16 wide in content 20 wide starts 2 pixels in; the pressed shift is already in
    // `content`.
    const QRect centred(content.x() + (content.width() - imageSize_.width()) / 2,
                        content.y() + (content.height() - imageSize_.height()) / 2,
                        imageSize_.width(), imageSize_.height());
    painter.drawPixmap(centred.topLeft(), image);
}

}  // namespace sonalto::ui
