#pragma once

#include <QFont>
#include <QPixmap>
#include <QStringList>

#include "ui/look/hover_button.h"

namespace sonalto::ui {

// The three looks of the main window's buttons, all drawn over the window's background picture.

// A command button of the sidebar: bold caption in `font` on the button picture, pressed offset,
// and a dotted focus mark in the hover's warm edge colour.
void StyleCommandButton(CHoverButton& button, const QPixmap& background, const QFont& font);

// The bold window font, made smaller (and at last regular) until the widest caption fits the
// button picture with a margin on each side. One font for all, so the buttons look alike.
QFont CommandButtonFont(const QStringList& captions);

// The home-page link: blue bold underlined text, red under the pointer. A host name longer than
// `room` pixels takes the regular weight, then a smaller size, so it is never cut.
void StyleLinkButton(CHoverButton& button, const QPixmap& background, int room);

// A caption button of the title band (help, minimize, close): a flat framed icon.
void StyleCaptionButton(CHoverButton& button, const QPixmap& background, const QString& icon);

}  // namespace sonalto::ui
