#pragma once

namespace sonalto::ui {

// Lets screen readers see the hand-drawn controls as what they are: a hover button as a push
// button (or as a link, when it is one) and a hyperlink as a link, each named, described by its
// tooltip and pressed through the accessibility action. Installed once, at start-up.
void InstallAccessibleControls();

}  // namespace sonalto::ui
