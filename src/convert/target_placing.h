#pragma once

#include <string>

namespace sonalto {

// How a finished file takes its target's name when a file of that name is there: one another
// run (a second window, a cron job, a parallel job on the same share) may have put there a
// moment ago, after this run's plan found the name free.
enum class Placing {
    Replace,       // overwrite: one atomic rename replaces the existing file
    NextFreeName,  // auto rename: the target, else name_1.ext, name_2.ext, ... the first free
    KeepExisting,  // skip: an existing file stays, and the finished file is not placed
};

enum class Placed {
    Done,          // the file now has the name `placedPath`
    KeptExisting,  // KeepExisting found a file at the target; the finished file was not moved
    Failed,        // errno says why
};

// Moves the file at `from` onto `target` as `placing` says; never replaces an existing file
// except under Replace. `placedPath` is the name it took. Under NextFreeName the names tried
// after `target` are NumberedTarget(target, n, sourcePath).
Placed PlaceFile(const std::string& from, const std::string& target, Placing placing,
                 const std::string& sourcePath, std::string& placedPath);

// The n-th name auto rename gives beside a taken one, numbered from the source's name as the
// output policy numbers it: for the source x.wav, "out/x.ogg" and "out/x_2.ogg" both give
// "out/x_<n>.ogg". A target not named after the source is numbered from its own name.
std::string NumberedTarget(const std::string& target, int n, const std::string& sourcePath);

}  // namespace sonalto
