#pragma once

namespace sonalto::ui {

// The product's home page; the link at the bottom of the window shows its host name.
inline constexpr char kHomePage[] = "https://www.sonalto.app/";

}  // namespace sonalto::ui
