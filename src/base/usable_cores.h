#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sonalto {

// The processors this process may really use: the CPUs of its affinity mask (what `taskset` and
// a container's cpuset give it), fewer when a cgroup CPU quota allows less time than that per
// second (rounded up). At least 1.
int UsableCores();

// The CPUs of the calling thread's affinity mask; 0 when the kernel does not say.
int CoresInAffinityMask();

// The cores' worth of CPU time that the cgroups of this process allow, the smallest quota of its
// own cgroup and those above it, cgroup v2 (`cpu.max`) and v1 (`cpu.cfs_quota_us` over
// `cpu.cfs_period_us`) alike; nothing when no quota is set. `root` is where /proc and /sys are
// read, empty for the real ones.
std::optional<double> CgroupCpuLimit(const std::string& root = {});

// A cgroup v2 `cpu.max` text ("max 100000", "150000 100000"): quota over period in cores.
std::optional<double> CpuMaxLimit(std::string_view cpuMax);
// A cgroup v1 quota ("-1" for none) and period, in microseconds: quota over period in cores.
std::optional<double> CfsQuotaLimit(std::string_view quota, std::string_view period);

}  // namespace sonalto
