#pragma once

#include <QPixmap>

#include "ui/look/hover_button.h"

namespace sonalto::ui {

// The three looks of the main window's buttons, all drawn over the window's background picture.

// A command button of the sidebar: bold caption on the button picture, pressed offset.
void StyleCommandButton(CHoverButton& button, const QPixmap& background);

// The home-page link: blue bold underlined text, red under the pointer. A host name longer than
// `room` pixels takes the regular weight, then a smaller size, so it is never cut.
void StyleLinkButton(CHoverButton& button, const QPixmap& background, int room);

// A caption button of the title band (help, minimize, close): a flat framed icon.
void StyleCaptionButton(CHoverButton& button, const QPixmap& background, const QString& icon);

}  // namespace sonalto::ui
