/*
 * Makes a label act as a link. Mouse, keyboard and Activate all end in Open, which calls the
 * opener and either marks the link visited and emits opened() or beeps and shows a message. Hover,
 * visited and underline state are turned into a font and a palette colour by UpdateLook, while
 * FitToText sizes the label to its text so that empty space does not react.
 */
#include "ui/look/hyperlink_ctrl.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include "ui/desktop/open_url.h"
#include "ui/look/artwork.h"
#include "ui/look/message_box.h"

namespace sonalto::ui {

const QColor CHyperlinkCtrl::kLinkColour(0, 0, 238);
const QColor CHyperlinkCtrl::kVisitedColour(85, 26, 139);
const QColor CHyperlinkCtrl::kHoverColour(255, 0, 0);

CHyperlinkCtrl::CHyperlinkCtrl(const QString& text, QWidget* parent)
    : QLabel(text, parent), url_(text), opener_(OpenUrl) {
    setTextFormat(Qt::PlainText);
    setCursor(Artwork::HandCursor(devicePixelRatioF()));
    setToolTip(url_);
    // Reached by Tab; Space or Enter opens it; a dotted frame shows it has the focus.
    setFocusPolicy(Qt::TabFocus);
    UpdateLook();
    FitToText();
}

// Changes the address and tooltip only; the text shown stays as it was.
void CHyperlinkCtrl::SetUrl(const QString& url) {
    url_ = url;
    setToolTip(url_);
    FitToText();
}

void CHyperlinkCtrl::SetUnderline(int mode) {
    underline_ = mode;
    UpdateLook();
}

void CHyperlinkCtrl::SetColours(const QColor& link, const QColor& visited, const QColor& hover) {
    link_ = link;
    visitedColour_ = visited;
    hover_ = hover;
    UpdateLook();
}

void CHyperlinkCtrl::SetFitToText(bool fit) {
    fitToText_ = fit;
    FitToText();
}

void CHyperlinkCtrl::SetOpener(UrlOpener opener) {
    opener_ = std::move(opener);
}

QColor CHyperlinkCtrl::textColour() const {
    // Hover takes precedence over visited, so an opened link still changes under the mouse.
    if (over_) return hover_;
    return visited_ ? visitedColour_ : link_;
}

void CHyperlinkCtrl::enterEvent(QEnterEvent* event) {
    SetOver(true);
    QLabel::enterEvent(event);
}

void CHyperlinkCtrl::leaveEvent(QEvent* event) {
    SetOver(false);
    QLabel::leaveEvent(event);
}

void CHyperlinkCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the label that took the press, even outside it; dragging off before
    // letting go therefore opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Open();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void CHyperlinkCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        Open();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CHyperlinkCtrl::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(textColour(), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CHyperlinkCtrl::changeEvent(QEvent* event) {
    // A font given from outside (a dialog's font) becomes the link's font, with its underline.
    if (event->type() == QEvent::FontChange && !updatingLook_) {
        UpdateLook();
        FitToText();
    }
    QLabel::changeEvent(event);
}

void CHyperlinkCtrl::SetOver(bool over) {
    // Repeated events stop here, without setting the font and palette again.
    if (over_ == over) return;
    over_ = over;
    UpdateLook();
}

void CHyperlinkCtrl::UpdateLook() {
    // setFont sends a FontChange to changeEvent, which calls this method; the flag breaks that
    // loop.
    updatingLook_ = true;
    QFont linkFont = font();
    linkFont.setUnderline(underline_ == UnderlineAlways ||
                          (underline_ == UnderlineWhenOver && over_));
    setFont(linkFont);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, textColour());
    setPalette(colours);
    updatingLook_ = false;
    update();
}

void CHyperlinkCtrl::FitToText() {
    if (!fitToText_) return;
    // Measured with the underlined font, which is never narrower; the edge of the label that its
    // alignment keeps stays where it is.
    QFont underlined = font();
    underlined.setUnderline(true);
    // `this->` is needed because the local variable hides the method of the same name.
    const QSize text = QFontMetrics(underlined).size(0, this->text());
    const QMargins margins = contentsMargins();
    const QSize wanted(text.width() + margins.left() + margins.right() + 2 * margin(),
                       text.height() + margins.top() + margins.bottom() + 2 * margin());
    QRect place = geometry();
    if (alignment() & Qt::AlignVCenter) {
        place.moveTop(place.center().y() - wanted.height() / 2);
    }
    // Keeps the old horizontal extent, because setSize moves the right edge. A right-aligned label
    // at 0, 200 wide, that needs 80 ends up at 120, with its right edge unmoved.
    const QRect before = place;
    place.setSize(wanted);
    if (alignment() & Qt::AlignHCenter) {
        place.moveLeft(before.center().x() - wanted.width() / 2);
    } else if (alignment() & Qt::AlignRight) {
        place.moveRight(before.right());
    }
    setGeometry(place);
    // A fixed size from an earlier call limits the size setGeometry can give, though not the
    // position, so this call makes the new size take effect.
    setFixedSize(wanted);
}

void CHyperlinkCtrl::Open() {
    // Hover ends before the opener runs, so the link does not stay in its hover colour if opening
    // takes the pointer elsewhere; the next enterEvent sets it again.
    over_ = false;
    UpdateLook();
    // An empty opener counts as result 0.
    const int result = opener_ ? opener_(url_) : 0;
    if (result > kOpenSucceededAbove) {
        // Set before the signal, so that handlers of opened() already see visited() as true; a
        // failed attempt leaves it unchanged.
        visited_ = true;
        UpdateLook();
        emit opened();
        return;
    }
    QApplication::beep();
    ShowMessage(this, QMessageBox::Warning,
                tr("Unable to open hyperlink:\n\n") + HyperlinkErrorText(result));
}

}  // namespace sonalto::ui
