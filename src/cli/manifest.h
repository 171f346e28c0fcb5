#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/format_code.h"
#include "convert/file_result.h"
#include "settings/app_settings.h"

namespace sonalto::cli {

// A digest of every stored value in force and the target format, so that a manifest line says
// which settings made its target.
std::string SettingsDigest(const AppSettings& settings, FormatCode targetFormat);

// Appends one JSON line per file of a convert run to a manifest that later runs read:
//   {"source": ..., "sourceSize": N, "sourceModified": NS, "target": ..., "targetSize": N,
//    "targetDigest": DIGEST, "status": "converted|skipped|failed|cancelled", "settings": DIGEST}
// The target's digest is one of its bytes as they were when the line was written, so that a
// later check (`verify`) finds a file that changed since (bit rot, a bad copy).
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

// A digest of a file's bytes, 16 hex digits; nothing when it cannot be read.
std::optional<std::string> FileDigest(const std::string& path);

// What earlier runs recorded as done, by source: the last line of each source wins.
class ManifestIndex {
  public:
    // A target a line says was written or kept, as the line recorded it.
    struct RecordedTarget {
        std::string source;
        std::string target;
        uint64_t size = 0;
        std::string digest;  // empty in lines of versions that wrote none
    };

    // Reads every line of `path` that parses; a missing file gives an empty index.
    static ManifestIndex Read(const std::string& path);

    // The target an earlier run converted or kept for `source` with the same settings, when the
    // source is still the file it read (size and modification time) and the target is still the
    // file it wrote (size); nothing otherwise.
    std::optional<std::string> DoneTarget(const std::string& source,
                                          const std::string& digest) const;
    std::size_t size() const { return entries_.size(); }
    // Every source's target that its last line says is done, sorted by target.
    std::vector<RecordedTarget> RecordedTargets() const;

  private:
    struct Entry {
        uint64_t sourceSize = 0;
        int64_t sourceModified = 0;
        std::string target;
        uint64_t targetSize = 0;
        std::string targetDigest;
        std::string settings;
        bool done = false;
    };
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace sonalto::cli
