#pragma once

#include <string>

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
    // Removes the file now.
    void Discard();
    // True while the temporary name still leads to the file this object created.
    bool StillOurs() const;

    // True when a file for `targetPath` could be created in its folder (created and removed at
    // once; nothing else in the folder is touched).
    static bool Probe(const std::string& targetPath);

  private:
    std::string target_;
    std::string path_;
    int descriptor_ = -1;  // open from Create to Commit or Discard
};

}  // namespace sonalto
