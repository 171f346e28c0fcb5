#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QString>

namespace sonalto::ui {

// A push button that sits on a skinned background: it shows the piece of the parent's background
// picture under it, a picture or an icon, and its text, and changes picture and text colour while
// the mouse is over it. Each look (normal, hover, pressed, disabled, focused) is drawn once into
// an off-screen pixmap at the screen's pixel ratio and reused until something it shows changes.
class CHoverButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit CHoverButton(QWidget* parent = nullptr);

    void SetTextFont(const QFont& font);
    const QFont& textFont() const { return font_; }
    // The hover colour is used while the mouse is over the button or it is pressed; an invalid
    // one means the same as normal.
    void SetTextColours(const QColor& normal, const QColor& hover = QColor());
    void SetTextOffset(QPoint offset);
    void SetDrawText(bool draw);
    void SetDrawBorder(bool draw);
    // A flat border shows only on hover or press.
    void SetFlat(bool flat);
    // The content moves 1 pixel right and down while pressed.
    void SetPressedOffset(bool offset);
    // The focus mark: a dotted frame `inset` pixels inside the content, in `colour` (invalid: the
    // text colour of the palette). A flat border also shows while the button has the focus.
    void SetDrawFocusRect(bool draw);
    void SetFocusMark(const QColor& colour, int inset);
    // Where the background under the button comes from: the parent's picture, drawn at the
    // parent's 0, 0. Not owned. Null copies nothing (the button is then transparent).
    void SetBackgroundPicture(const QPixmap* picture);

    // Pictures or icons from the artwork by name ("" for no hover image). One kind at a time:
    // setting one releases the other. With `resize`, the button keeps its top-left corner and
    // takes the normal image's size plus 1 pixel with the pressed offset and 2 with the border.
    // False, with nothing changed, when the normal image is missing.
    bool SetPictures(const QString& normal, const QString& hover, bool resize);
    bool SetIcons(const QString& normal, const QString& hover, bool resize);

    bool hovered() const { return hover_; }
    // What the button is to a screen reader: a push button unless it acts as a link.
    QAccessible::Role accessibleRole() const { return accessibleRole_; }
    void SetAccessibleRole(QAccessible::Role role) { accessibleRole_ = role; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    enum class ImageKind { None, Picture, Icon };
    struct Look {
        bool hover = false;
        bool pressed = false;
        bool disabled = false;
        bool focused = false;
    };

    bool SetImages(ImageKind kind, const QString& normal, const QString& hover, bool resize);
    QPixmap Draw(const Look& look, qreal ratio) const;
    void DrawBorder(QPainter& painter, QRect& content, const Look& look) const;
    void DrawImage(QPainter& painter, const QRect& content, const Look& look, qreal ratio) const;
    // Forgets every drawn look (and the copied background with `background`).
    void Invalidate(bool background = false);
    int SizeIncrease() const;

    QFont font_;
    QColor normalText_;
    QColor hoverText_;
    QPoint textOffset_;
    bool drawText_ = true;
    bool drawBorder_ = true;
    bool flat_ = true;
    bool pressedOffset_ = true;
    bool drawFocusRect_ = false;
    QColor focusColour_;
    int focusInset_ = 3;
    bool hover_ = false;
    QAccessible::Role accessibleRole_ = QAccessible::Button;
    const QPixmap* backgroundPicture_ = nullptr;
    ImageKind imageKind_ = ImageKind::None;
    QString normalImage_;
    QString hoverImage_;
    QSize imageSize_;
    mutable QPixmap background_;              // the piece of the parent's picture
    mutable QHash<int, QPixmap> drawnLooks_;  // by look and pixel ratio
};

}  // namespace sonalto::ui
