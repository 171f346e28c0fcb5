#pragma once

#include <QString>
#include <string>

namespace sonalto::ui {

// The texts the engine and the file loader hand the window (statuses, progress, the failure
// report) in the user's language. Texts of their own, such as a target's file name or a path,
// pass unchanged; so does every text when no translation is installed.
QString StatusText(const std::string& status);
QString ProgressText(const std::string& text);
QString LoadFailureText(const std::string& message);

}  // namespace sonalto::ui
