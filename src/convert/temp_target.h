#pragma once

#include <string>

#include "convert/target_placing.h"

namespace sonalto {

// The file a conversion writes into: a hidden, uniquely named file in the target's folder
// (".name.ext.XXXXXX"), moved onto the target path only once it is complete. Until then an
// existing file at the target path stays as it was, and no partial file ever carries the
// target's name. The destructor removes the file unless it was committed.
//
// The file stays open from its creation to the commit: writers get a duplicate of that
// descriptor and the flush goes through it, so the file is never reopened by name. In a folder
// others can write to, a name swapped for a link meanwhile therefore redirects nothing, and a
// name that no longer leads to this file is not moved onto the target.
//
// An exclusive lock (flock) is held on the file while it is open, so that a later run can tell a
// file left behind by a killed run (no lock) from one another run is writing.
class TempTarget {
  public:
    TempTarget() = default;
    ~TempTarget();
    TempTarget(const TempTarget&) = delete;
    TempTarget& operator=(const TempTarget&) = delete;

    // Creates the empty file beside `targetPath`, with the permissions a new file gets.
    bool Create(const std::string& targetPath);
    const std::string& path() const { return path_; }
    // A new descriptor of the open file, for a writer to own (close-on-exec); -1 with errno set
    // when there is none.
    int DuplicateDescriptor() const;

    // Flushes the file to disk and moves it onto the target path, then flushes the folder, so a
    // reported success survives a power cut. Refuses when the target path names the same file as
    // `sourcePath`; replaces another existing file only when `replaceExisting` is set. False
    // when a flush fails (the temporary file is then still there, the destructor removes it;
    // a failed flush of the folder leaves the complete target in place).
    bool Commit(const std::string& sourcePath, bool replaceExisting);
    // The same with the existing-target option's way of taking the name (PlaceFile): under
    // NextFreeName the file may end up as name_1.ext (placedPath()); under KeepExisting a file
    // that appeared at the target meanwhile stays, and keptExisting() is then true.
    bool Commit(const std::string& sourcePath, Placing placing);
    const std::string& placedPath() const { return placed_; }
    bool keptExisting() const { return keptExisting_; }
    // Removes the file now.
    void Discard();
    // True while the temporary name still leads to the file this object created.
    bool StillOurs() const;

    // True when a file for `targetPath` could be created in its folder (created and removed at
    // once; nothing else in the folder is touched).
    static bool Probe(const std::string& targetPath);

    // Removes from `folder` the temporary files of earlier runs that no process holds any more
    // (killed, or the machine lost power, while they were written): this user's regular files
    // named as Create names them, unlocked and unchanged for a while. Returns how many went.
    static int RemoveStale(const std::string& folder);

  private:
    std::string target_;
    std::string path_;
    int descriptor_ = -1;  // open from Create to Commit or Discard
    std::string placed_;
    bool keptExisting_ = false;
};

}  // namespace sonalto
