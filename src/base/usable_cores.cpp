/*
 * Works out how many processors the process may use, by combining the kernel's affinity mask with
 * the CPU quotas of its cgroups. UsableCores starts from CoresInAffinityMask and lowers the figure
 * to CgroupCpuLimit when that is smaller. The limit comes from joining /proc/self/cgroup with
 * /proc/self/mountinfo, which gives the cgroup folders, and then walking upwards from each one for
 * its smallest quota. Failures travel as an empty optional, or as 0 for the mask, so an unreadable
 * file means no limit rather than an error. Nothing is cached: a new call reads the files again.
 */
#include "base/usable_cores.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace sonalto {

namespace {

// The whole text must be one number: "100000\n" gives 100000, while "max", an empty text, "12x"
// and a value too large for long long give nothing. A minus sign is accepted, so callers must test
// the sign.
std::optional<long long> WholeNumber(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    long long value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> FileText(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    // Reads to the end of the stream instead of asking for a size first, because files under /proc
    // report a size of 0. A file that opens but is empty gives an empty text, not nothing.
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // On the last part `end` is npos, and substr cuts the oversized length to what is left. An
        // empty text therefore gives one empty part, not an empty list.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool ListHas(std::string_view commaList, std::string_view item) {
    // Compares whole items: a plain search for "cpu" would also hit "cpuset" and "cpuacct", which
    // are other controllers.
    const std::vector<std::string> items = Split(commaList, ',');
    return std::find(items.begin(), items.end(), item) != items.end();
}

// Mount points escape blanks and backslashes as three octal digits ("\040").
std::string Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '7'; })) {
                // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three octal
                // digits after it is copied as it stands.
                plain += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 +
                                           (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

// One cgroup hierarchy that can carry a CPU quota: where it is mounted, the part of the
// hierarchy the mount shows, and the process's cgroup in it.
struct CpuHierarchy {
    bool version2 = false;
    std::string mountPoint;
    std::string mountRoot;
    std::string cgroup;
};

std::vector<CpuHierarchy> CpuHierarchies(const std::string& root) {
    std::vector<CpuHierarchy> found;
    const std::optional<std::string> cgroups = FileText(root + "/proc/self/cgroup");
    const std::optional<std::string> mounts = FileText(root + "/proc/self/mountinfo");
    if (!cgroups || !mounts) return found;

    // "ID:CONTROLLERS:PATH"; cgroup v2 is "0::PATH".
    std::optional<std::string> unifiedPath;
    std::optional<std::string> cpuPath;
    for (const std::string& line : Lines(*cgroups)) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first == std::string::npos ? 0 : first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string_view controllers =
            std::string_view(line).substr(first + 1, second - first - 1);
        // Only the first two colons separate fields, so a path holding a colon stays whole.
        // "4:cpu,cpuacct:/jobs" gives the controllers "cpu,cpuacct" and the path "/jobs".
        const std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            unifiedPath = path;
        } else if (ListHas(controllers, "cpu")) {
            cpuPath = path;
        }
    }

    // "ID PARENT MAJOR:MINOR ROOT MOUNTPOINT OPTIONS [TAGS...] - TYPE SOURCE SUPEROPTIONS"
    for (const std::string& line : Lines(*mounts)) {
        // The number of tags varies, so the fields behind them are counted from the dash and not
        // from the start of the line.
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        const std::vector<std::string> before = Split(std::string_view(line).substr(0, dash), ' ');
        const std::vector<std::string> after = Split(std::string_view(line).substr(dash + 3), ' ');
        if (before.size() < 5 || after.size() < 3) continue;
        CpuHierarchy hierarchy;
        hierarchy.mountRoot = Unescaped(before[3]);
        hierarchy.mountPoint = Unescaped(before[4]);
        if (after[0] == "cgroup2" && unifiedPath) {
            hierarchy.version2 = true;
            hierarchy.cgroup = *unifiedPath;
        } else if (after[0] == "cgroup" && cpuPath && ListHas(after[2], "cpu")) {
            // A v1 mount names its controllers among the super options, so only a mount carrying
            // "cpu" gets here. A system with both versions mounted can yield entries of each kind.
            hierarchy.cgroup = *cpuPath;
        } else {
            continue;
        }
        found.push_back(std::move(hierarchy));
    }
    return found;
}

// The quota of one cgroup folder, nothing when it sets none.
std::optional<double> FolderLimit(const std::string& folder, bool version2) {
    if (version2) {
        const std::optional<std::string> cpuMax = FileText(folder + "/cpu.max");
        return cpuMax ? CpuMaxLimit(*cpuMax) : std::nullopt;
    }
    const std::optional<std::string> quota = FileText(folder + "/cpu.cfs_quota_us");
    const std::optional<std::string> period = FileText(folder + "/cpu.cfs_period_us");
    return quota && period ? CfsQuotaLimit(*quota, *period) : std::nullopt;
}

// The smallest quota from the process's cgroup up to the top of what the mount shows: a parent's
// quota holds for every cgroup below it.
std::optional<double> HierarchyLimit(const std::string& root, const CpuHierarchy& hierarchy) {
    std::string below;
    if (hierarchy.mountRoot == "/") {
        // The top cgroup is "/", which the trimming below turns into an empty text, so the mount
        // point itself is read once.
        below = hierarchy.cgroup;
    } else if (hierarchy.cgroup.starts_with(hierarchy.mountRoot)) {
        // With the mount root "/pod" and the cgroup "/pod/job", the folder lies at "/job" below
        // the mount point.
        below = hierarchy.cgroup.substr(hierarchy.mountRoot.size());
    }
    // Otherwise the process's cgroup lies outside the mount (a container's own view): the
    // mount's top is the nearest that can be read.
    while (!below.empty() && below.back() == '/') below.pop_back();

    std::optional<double> smallest;
    for (;;) {
        // For the cgroup "/a/b" under the mount root "/", the passes read "/a/b", then "/a", then
        // the mount point. The exit test follows the reading so that the top's own quota still
        // counts.
        const std::optional<double> limit =
            FolderLimit(root + hierarchy.mountPoint + below, hierarchy.version2);
        if (limit && (!smallest || *limit < *smallest)) smallest = limit;
        if (below.empty()) return smallest;
        below.resize(below.rfind('/'));
    }
}

}  // namespace

std::optional<double> CpuMaxLimit(std::string_view cpuMax) {
    const std::size_t blank = cpuMax.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::optional<long long> quota = WholeNumber(cpuMax.substr(0, blank));
    const std::optional<long long> period = WholeNumber(cpuMax.substr(blank + 1));
    // "150000 100000" passes and gives 1.5 cores. The test of the period also keeps a zero out of
    // the division.
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;  // "max": none
    return static_cast<double>(*quota) / static_cast<double>(*period);
}

std::optional<double> CfsQuotaLimit(std::string_view quota, std::string_view period) {
    const std::optional<long long> microseconds = WholeNumber(quota);
    const std::optional<long long> per = WholeNumber(period);
    if (!microseconds || !per || *microseconds <= 0 || *per <= 0) return std::nullopt;  // -1
    return static_cast<double>(*microseconds) / static_cast<double>(*per);
}

std::optional<double> CgroupCpuLimit(const std::string& root) {
    std::optional<double> smallest;
    for (const CpuHierarchy& hierarchy : CpuHierarchies(root)) {
        const std::optional<double> limit = HierarchyLimit(root, hierarchy);
        if (limit && (!smallest || *limit < *smallest)) smallest = limit;
    }
    return smallest;
}

int CoresInAffinityMask() {
    // The mask's size must cover every CPU the kernel knows; grow it until it does.
    for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t* mask = CPU_ALLOC(cpus);
        if (mask == nullptr) return 0;
        // A size in bytes, as the _S macros and the system call want it: 1024 CPUs take 128 bytes.
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, mask);
        const int result = ::sched_getaffinity(0, size, mask);
        const int count = result == 0 ? CPU_COUNT_S(size, mask) : 0;
        // errno is read before CPU_FREE, which could change it. EINVAL means the mask was too
        // small for the kernel; another error ends the search with a count of 0.
        const bool tooSmall = result != 0 && errno == EINVAL;
        CPU_FREE(mask);
        if (!tooSmall) return count;
    }
    return 0;
}

int UsableCores() {
    int cores = CoresInAffinityMask();
    // sysconf gives -1 when it cannot tell, which becomes 1 here.
    if (cores <= 0) cores = static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    if (const std::optional<double> limit = CgroupCpuLimit()) {
        // A quota of 1.5 cores gives 2, since one thread alone could not use it up; 0.5 gives 1.
        cores = std::min(cores, static_cast<int>(std::ceil(*limit)));
    }
    return std::max(cores, 1);
}

}  // namespace sonalto
