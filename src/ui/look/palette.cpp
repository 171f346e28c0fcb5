/*
 * Builds the program's light palette and fills colours into style sheets, both from the constants
 * in the `palette` namespace. One function lays those colours over the current style's standard
 * palette, so roles it does not set keep the style's values. The other swaps names in braces for
 * hex colours, which lets widgets and style sheets draw on the same definitions. Neither keeps
 * state between calls apart from a constant name table.
 */
#include "ui/look/palette.h"

#include <QApplication>
#include <QStyle>
#include <utility>

namespace sonalto::ui {

// The base is whichever style the application has at the time of the call, so the style has to be
// set first.
QPalette ProductPalette() {
    // Fusion's standard palette is light and complete (frames, shadows, the disabled group).
    QPalette colours = QApplication::style()->standardPalette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool enabled = group != QPalette::Disabled;
        // Only the text roles differ by group: disabled text turns grey, while grounds, selection
        // and links stay the same.
        const QColor& text = enabled ? palette::kNavy : palette::kDisabledText;
        colours.setColor(group, QPalette::Window, palette::kSurface);
        colours.setColor(group, QPalette::WindowText, text);
        colours.setColor(group, QPalette::Base, palette::kWhite);
        colours.setColor(group, QPalette::AlternateBase, palette::kAlternateRow);
        colours.setColor(group, QPalette::Text, text);
        colours.setColor(group, QPalette::Button, palette::kSurface);
        colours.setColor(group, QPalette::ButtonText, text);
        colours.setColor(group, QPalette::Highlight, palette::kSelection);
        colours.setColor(group, QPalette::HighlightedText, palette::kSelectionText);
        colours.setColor(group, QPalette::Link, palette::kLinkText);
        colours.setColor(group, QPalette::PlaceholderText, palette::kQuietText);
    }
    return colours;
}

QString PaletteStyleSheet(const char* sheet) {
    // Holds pointers to the colours under the exact spelling used in the sheets. A name that is
    // not listed here stays in the sheet as it was written, braces included.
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
        // Matching the closing brace keeps `{kSelection}` from touching `{kSelectionText}`, and
        // the sheet's own rule braces are left alone. `{kNavy}` becomes `#1d2937`.
        text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), colour->name());
    }
    return text;
}

}  // namespace sonalto::ui
