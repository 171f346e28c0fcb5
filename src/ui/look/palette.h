#pragma once

#include <QColor>

namespace sonalto::ui {

// The product's colours, shared by the artwork and the widgets drawn on it.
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
}  // namespace palette

}  // namespace sonalto::ui
