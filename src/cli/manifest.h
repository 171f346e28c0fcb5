#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/format_code.h"
#include "convert/file_result.h"
#include "settings/app_settings.h"

namespace sonalto::cli {

// A digest of every stored value in force and the target format, so that a manifest line says
// which settings made its target.
std::string SettingsDigest(const AppSettings& settings, FormatCode targetFormat);

// Appends one JSON line per file of a convert run to a manifest that later runs read:
//   {"source": ..., "sourceSize": N, "sourceModified": NS, "target": ..., "targetSize": N,
//    "status": "converted|skipped|failed|cancelled", "settings": DIGEST}
// Each line goes out in one write, so lines of runs appending at once never mix; the file is
// flushed to disk at least once a second and when the run closes it, so a crash loses at most
// the last second of lines (whose files the next run does again).
class ManifestWriter {
  public:
    // Nothing, with `error` set, when the file cannot be opened for appending.
    static std::unique_ptr<ManifestWriter> Open(const std::string& path, std::string digest,
                                                std::string& error);
    ~ManifestWriter();
    ManifestWriter(const ManifestWriter&) = delete;
    ManifestWriter& operator=(const ManifestWriter&) = delete;

    // A file's line; `result` null for a file the batch never reached, which is not recorded.
    void Record(const std::string& source, const FileResult* result);
    // Flushes what was written; false when a write or the flush failed.
    bool Close();

  private:
    ManifestWriter(int fd, std::string digest);
    int fd_ = -1;
    std::string digest_;
    bool failed_ = false;
    int64_t lastSync_ = 0;  // steady clock, ms
};

// What earlier runs recorded as done, by source: the last line of each source wins.
class ManifestIndex {
  public:
    // Reads every line of `path` that parses; a missing file gives an empty index.
    static ManifestIndex Read(const std::string& path);

    // The target an earlier run converted or kept for `source` with the same settings, when the
    // source is still the file it read (size and modification time) and the target is still the
    // file it wrote (size); nothing otherwise.
    std::optional<std::string> DoneTarget(const std::string& source,
                                          const std::string& digest) const;
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        uint64_t sourceSize = 0;
        int64_t sourceModified = 0;
        std::string target;
        uint64_t targetSize = 0;
        std::string settings;
        bool done = false;
    };
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace sonalto::cli
