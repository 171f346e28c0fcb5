#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace sonalto::ui {

// The product's colours, shared by the artwork, the widgets drawn on it and the style sheets.
namespace palette {
inline const QColor kWindowBorder(0x12, 0x1B, 0x25);
inline const QColor kNavy(0x1D, 0x29, 0x37);
inline const QColor kTitleLight(0x9A, 0xAE, 0xC4);
inline const QColor kSurface(0xEE, 0xF1, 0xF5);
inline const QColor kPanelEdge(0xAE, 0xBA, 0xCA);
inline const QColor kSelection(0x2D, 0x63, 0x9B);
inline const QColor kSelectionText(0xFF, 0xFF, 0xFF);
inline const QColor kAlternateRow(0xF4, 0xF6, 0xF9);
inline const QColor kHeaderText(0x2D, 0x42, 0x59);
// The command buttons' captions and the home-page link.
inline const QColor kCommandText(0x35, 0x35, 0x35);
inline const QColor kLinkText(0x00, 0x00, 0xFF);
inline const QColor kLinkHoverText(0xFF, 0x00, 0x00);
// Light surfaces: the top and bottom of the headings' and dialogs' gradients, plain white.
inline const QColor kWhite(0xFF, 0xFF, 0xFF);
inline const QColor kHeadingTop(0xF9, 0xFA, 0xFC);
inline const QColor kGradientBottom(0xE3, 0xE8, 0xEF);
inline const QColor kButtonBottom(0xE5, 0xEA, 0xF0);
// Edges and dividers.
inline const QColor kHeadingDivider(0xC6, 0xCF, 0xDA);
inline const QColor kMenuEdge(0x7F, 0x8F, 0xA2);
inline const QColor kControlEdge(0x8E, 0x9B, 0xAC);
inline const QColor kSeparator(0xD5, 0xDD, 0xE6);
inline const QColor kDisabledText(0x9A, 0xA7, 0xB6);
inline const QColor kDisabledHover(0xF1, 0xF3, 0xF6);
// Secondary text on the light surfaces (the About box's description).
inline const QColor kQuietText(0x4F, 0x5E, 0x70);
// The warm accent of hovered items and of the progress bars.
inline const QColor kHoverFill(0xFF, 0xEF, 0xD3);
inline const QColor kHoverEdge(0xEB, 0xAE, 0x5C);
inline const QColor kButtonHoverEdge(0xC9, 0x7A, 0x22);
inline const QColor kButtonHoverTop(0xFF, 0xF8, 0xEC);
inline const QColor kButtonHoverBottom(0xFF, 0xE0, 0xAE);
inline const QColor kBarTop(0xFF, 0xC4, 0x5C);
inline const QColor kBarBottom(0xEE, 0x7A, 0x2C);
// The ground of a find field whose text is not found.
inline const QColor kNotFound(0xFF, 0xDD, 0xDD);
inline const QColor kNotFoundText(0x5C, 0x10, 0x10);
}  // namespace palette

// The program's own light look as a whole palette: every role paired, the product's surface,
// text and selection colours over a light standard palette. The window's artwork is light
// whatever the desktop's theme, and its links keep their blue and red, so what sits on it (the
// list, the dialogs) takes this instead of mixing a dark theme's text with the product's light
// grounds.
QPalette ProductPalette();

// A style sheet with the palette's colours put in for their names in braces ("{kNavy}"), so that
// every colour of the program is named once, here.
QString PaletteStyleSheet(const char* sheet);

}  // namespace sonalto::ui
