#pragma once

#include <QString>
#include <string>

#include "convert/progress_view.h"
#include "filelist/file_entry.h"
#include "filelist/file_loader.h"

namespace sonalto::ui {

// The window's own wording of what the engine and the file loader report as codes and numbers
// (outcomes, progress, the failed files), in the user's language. Names, paths and the
// libraries' own reasons pass unchanged; every text stays English when no translation is
// installed. Nothing here reads an English sentence back.

// The "Status" of a row: from its outcome when it has one, else its own fixed text
// ("Converting...") translated.
QString StatusText(const FileEntry& entry, const std::string& text);
// The status of an outcome that names no file or folder, such as "Target exists and skipped".
QString OutcomeText(FileOutcome outcome);

// Why a row's conversion failed and its warnings, one a line. The codecs' and the system's own
// words (ReasonCode::Message) pass as they are.
QString ReasonText(const Reason& reason);
QString ReasonsText(const std::vector<Reason>& reasons);

// The two lines of a batch's progress display.
QString FileProgressLine(const std::vector<FileInHand>& files);
QString BatchProgressLine(int32_t number, int32_t total, FormatCode target);

// The loading dialog's line: "Searching files..." before the files are counted (total < 0),
// then "Adding file n of N..." for the file at `index` (from 0).
QString LoadProgressText(int index, int total);

// The warning after a load in which files failed; empty when none did.
QString LoadFailureText(const LoadResult& result);

}  // namespace sonalto::ui
