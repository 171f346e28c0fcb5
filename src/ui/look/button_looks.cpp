/*
 * Applies a fixed set of CHoverButton settings for each kind of button and shrinks fonts until
 * captions fit. The styling functions begin with StyleCommon, and CommandButtonFont is meant to
 * run first, over all captions, so its one result can be passed to each command button. The order
 * of the setters matters where a picture also sets the button's size.
 */
#include "ui/look/button_looks.h"

#include <QFontMetrics>
#include <algorithm>

#include "ui/look/artwork.h"
#include "ui/look/palette.h"
#include "ui/look/ui_fonts.h"

namespace sonalto::ui {
namespace {

// The button keeps the address of `background`, not a copy, so the pixmap must outlive it.
void StyleCommon(CHoverButton& button, const QPixmap& background) {
    button.setCursor(Artwork::HandCursor(button.devicePixelRatioF()));
    button.SetBackgroundPicture(&background);
}

// The command buttons' picture and the room its caption leaves on each side.
constexpr int kCommandPictureWidth = 106;
constexpr int kCaptionMargin = 7;

// The & that marks a mnemonic is not drawn as a character, so it is left out of the measurement.
int CaptionWidth(const QFont& font, const QStringList& captions) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (QString caption : captions) {
        caption.remove(QLatin1Char('&'));
        widest = std::max(widest, metrics.horizontalAdvance(caption));
    }
    return widest;
}

}  // namespace

QFont CommandButtonFont(const QStringList& captions) {
    // 106 - 2 * 7 leaves 92 pixels for the caption.
    constexpr int room = kCommandPictureWidth - 2 * kCaptionMargin;
    constexpr int smallest = 9;
    QFont font = WindowFont(true);
    while (CaptionWidth(font, captions) > room && font.pixelSize() > smallest) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    // Reached at 9 pixels if the bold caption is still too wide; the regular weight is not
    // measured again.
    if (CaptionWidth(font, captions) > room) font.setBold(false);
    return font;
}

void StyleCommandButton(CHoverButton& button, const QPixmap& background, const QFont& font) {
    StyleCommon(button, background);
    button.SetTextFont(font);
    button.SetDrawFocusRect(true);
    button.SetFocusMark(palette::kButtonHoverEdge, 3);
    button.SetTextColours(palette::kCommandText, palette::kCommandText);
    button.SetTextOffset(QPoint(0, -1));
    button.SetDrawBorder(false);
    button.SetPressedOffset(true);
    // This comes after the border and offset settings because the resize reads them: no border and
    // a pressed offset add 1 pixel, so a picture 106 wide makes a button 107 wide.
    button.SetPictures(QStringLiteral("button-normal"), QStringLiteral("button-hover"), true);
}

void StyleLinkButton(CHoverButton& button, const QPixmap& background, int room) {
    StyleCommon(button, background);
    button.SetTextColours(palette::kLinkText, palette::kLinkHoverText);
    button.SetDrawBorder(false);
    button.SetPressedOffset(false);
    constexpr int kMargin = 4;
    // The margin is taken off here and added back to the width at the end, so text that fits never
    // asks for more than the caller's `room`.
    room -= kMargin;
    QFont font = WindowFont(true, true);
    const auto textWidth = [&button](const QFont& f) {
        return QFontMetrics(f).horizontalAdvance(button.text());
    };
    if (textWidth(font) > room) font.setBold(false);
    while (textWidth(font) > room && font.pixelSize() > 9) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    button.SetTextFont(font);
    button.SetDrawFocusRect(true);
    button.SetFocusMark(palette::kLinkText, 0);
    // The button only grows; one that is already wide enough keeps its width.
    button.resize(std::max(button.width(), textWidth(font) + kMargin), button.height());
}

void StyleCaptionButton(CHoverButton& button, const QPixmap& background, const QString& icon) {
    StyleCommon(button, background);
    button.SetDrawText(false);
    button.SetDrawBorder(true);
    button.SetFlat(true);
    button.SetPressedOffset(true);
    button.SetIcons(icon, QString(), false);
    // The flat frame in the title band's own light and shadow.
    QPalette frame = button.palette();
    // DrawBorder takes its two edge colours from these roles, and setPalette triggers the change
    // event that discards looks drawn with the old ones.
    frame.setColor(QPalette::Light, palette::kTitleLight);
    frame.setColor(QPalette::Dark, palette::kWindowBorder);
    button.setPalette(frame);
}

}  // namespace sonalto::ui
