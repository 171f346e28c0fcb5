#pragma once

#include <QString>

namespace sonalto::ui {

// The result of an open request above which it succeeded, as the hyperlinks and web commands
// judge it; at or below it, a code that HyperlinkErrorText explains.
inline constexpr int kOpenSucceededAbove = 32;
inline constexpr int kOpenSucceeded = 42;
inline constexpr int kOpenFileNotFound = 2;
inline constexpr int kOpenNoAssociation = 31;

// Opens an address (a web page, a mailto: address) or a file in the desktop's program for it,
// through xdg-open with the address as its one argument (never through a shell). Returns
// kOpenSucceeded; kOpenFileNotFound when xdg-open says the file does not exist or cannot be
// started; kOpenNoAssociation when no program is there for it; otherwise xdg-open's exit code.
// Waits a moment for xdg-open to answer; a program that is still starting then counts as
// opened.
int OpenUrl(const QString& address);

// The text of an open request's failure code, as the hyperlinks report it.
QString HyperlinkErrorText(int code);

}  // namespace sonalto::ui
