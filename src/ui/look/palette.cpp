/*
 * Turns a style sheet template into finished text by looking for each colour name of a fixed table
 * in braces and putting the colour's hex code in its place.
 */
#include "ui/look/palette.h"

#include <utility>

namespace sonalto::ui {

QString PaletteStyleSheet(const char* sheet) {
    // The table is built once and serves all calls. A name that is not listed here keeps its
    // braces in the result, so a palette colour that a sheet names must have an entry.
    static const std::pair<const char*, const QColor*> kNames[] = {
        {"kWindowBorder", &palette::kWindowBorder},
        {"kNavy", &palette::kNavy},
        {"kTitleLight", &palette::kTitleLight},
        {"kSurface", &palette::kSurface},
        {"kPanelEdge", &palette::kPanelEdge},
        {"kSelection", &palette::kSelection},
        {"kSelectionText", &palette::kSelectionText},
        {"kAlternateRow", &palette::kAlternateRow},
        {"kHeaderText", &palette::kHeaderText},
        {"kCommandText", &palette::kCommandText},
        {"kLinkText", &palette::kLinkText},
        {"kLinkHoverText", &palette::kLinkHoverText},
        {"kWhite", &palette::kWhite},
        {"kHeadingTop", &palette::kHeadingTop},
        {"kGradientBottom", &palette::kGradientBottom},
        {"kButtonBottom", &palette::kButtonBottom},
        {"kHeadingDivider", &palette::kHeadingDivider},
        {"kMenuEdge", &palette::kMenuEdge},
        {"kControlEdge", &palette::kControlEdge},
        {"kSeparator", &palette::kSeparator},
        {"kDisabledText", &palette::kDisabledText},
        {"kDisabledHover", &palette::kDisabledHover},
        {"kHoverFill", &palette::kHoverFill},
        {"kHoverEdge", &palette::kHoverEdge},
        {"kButtonHoverEdge", &palette::kButtonHoverEdge},
        {"kButtonHoverTop", &palette::kButtonHoverTop},
        {"kButtonHoverBottom", &palette::kButtonHoverBottom},
        {"kBarTop", &palette::kBarTop},
        {"kBarBottom", &palette::kBarBottom},
    };
    QString text = QString::fromLatin1(sheet);
    for (const auto& [name, colour] : kNames) {
        // The closing brace is part of the searched text, so {kSelection} does not hit the start
        // of {kSelectionText}. QColor::name() gives the #rrggbb form: {kNavy} becomes #1d2937.
        text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), colour->name());
    }
    return text;
}

}  // namespace sonalto::ui
