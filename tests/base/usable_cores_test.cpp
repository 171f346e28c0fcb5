/*
 * Checks how many CPU cores a process may use, from single quota texts up to the combined answer.
 * The quota tests parse literal strings, then build a small proc and cgroup tree for each case and
 * ask CgroupCpuLimit which limit holds in it. An empty optional stands for "no quota" throughout,
 * which is a different answer from a number. The affinity test reads the real machine, so it
 * compares results with one another or pins a thread first.
 */
#include "base/usable_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <utility>
#include <vector>

#include "support/scratch_files.h"

namespace sonalto {
namespace {

using test::ScopedFolder;

TEST(UsableCores, QuotaTexts) {
    // Quota over period, both in microseconds: 150000 / 100000 is 1.5 cores.
    EXPECT_EQ(CpuMaxLimit("150000 100000\n"), 1.5);
    EXPECT_EQ(CpuMaxLimit("max 100000\n"), std::nullopt);
    EXPECT_EQ(CpuMaxLimit("garbage"), std::nullopt);
    EXPECT_EQ(CfsQuotaLimit("200000\n", "100000\n"), 2.0);
    EXPECT_EQ(CfsQuotaLimit("-1\n", "100000\n"), std::nullopt);
    // A period of 0 has to give "no limit" rather than a division by zero; the texts also lack the
    // newline that the kernel's files end with.
    EXPECT_EQ(CfsQuotaLimit("50000", "0"), std::nullopt);
}

// A made-up /proc/self and cgroup tree: each case's files under a scratch root.
TEST(UsableCores, CgroupQuotaOfTheProcess) {
    constexpr const char* kUnifiedMount =
        "30 20 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate\n";
    constexpr const char* kV1Mounts =
        "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
        "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw,relatime - cgroup cgroup rw,cpu,cpuacct\n"
        "40 36 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n";
    struct Case {
        const char* name;
        const char* cgroup;
        const char* mountinfo;
        // Paths are relative to the scratch root, so they have no leading slash.
        std::vector<std::pair<const char*, const char*>> files;
        std::optional<double> limit;
    };
    // Where several quotas apply, the smallest is expected: 4.0 cores for the job under a parent
    // with 1.0 gives 1.0. With a mount whose root is /docker/abc, the process's own path is
    // already used up by the mount, so its files sit directly at the mount point. The \040 is
    // mountinfo's octal escape for a blank, while the file itself lies under a real blank.
    const Case cases[] = {
        {"v2, own cgroup",
         "0::/user.slice/job\n",
         kUnifiedMount,
         {{"sys/fs/cgroup/user.slice/job/cpu.max", "150000 100000\n"},
          {"sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
         1.5},
        {"v2, a parent's quota holds below it",
         "0::/user.slice/job\n",
         kUnifiedMount,
         {{"sys/fs/cgroup/user.slice/job/cpu.max", "400000 100000\n"},
          {"sys/fs/cgroup/user.slice/cpu.max", "100000 100000\n"}},
         1.0},
        {"v2 without a quota",
         "0::/user.slice/job\n",
         kUnifiedMount,
         {{"sys/fs/cgroup/user.slice/job/cpu.max", "max 100000\n"}},
         std::nullopt},
        {"v2 in a container that sees its own cgroup as the top",
         "0::/\n",
         "50 40 0:30 / /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n",
         {{"sys/fs/cgroup/cpu.max", "250000 100000\n"}},
         2.5},
        {"v1, the cpu controller mounted with cpuacct",
         "4:memory:/x\n2:cpu,cpuacct:/docker/abc\n1:name=systemd:/\n",
         kV1Mounts,
         {{"sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "300000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
          {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
         3.0},
        {"v1 mount showing only the process's own cgroup",
         "2:cpu:/docker/abc\n",
         "37 36 0:33 /docker/abc /sys/fs/cgroup/cpu ro - cgroup cgroup rw,cpu\n",
         {{"sys/fs/cgroup/cpu/cpu.cfs_quota_us", "50000\n"},
          {"sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
         0.5},
        {"hybrid: the smaller of v1 and v2",
         "2:cpu,cpuacct:/a\n0::/b\n",
         "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
         "46 36 0:42 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n",
         {{"sys/fs/cgroup/cpu,cpuacct/a/cpu.cfs_quota_us", "400000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/a/cpu.cfs_period_us", "100000\n"},
          {"sys/fs/cgroup/unified/b/cpu.max", "200000 100000\n"}},
         2.0},
        {"a mount point with a blank in it",
         "0::/j\n",
         "30 20 0:26 / /mnt/cg\\040two rw - cgroup2 cgroup2 rw\n",
         {{"mnt/cg two/j/cpu.max", "120000 100000\n"}},
         1.2},
        {"a cpuacct-only hierarchy carries no quota",
         "2:cpuacct:/a\n",
         "38 36 0:34 / /sys/fs/cgroup/cpuacct rw - cgroup cgroup rw,cpuacct\n",
         {{"sys/fs/cgroup/cpuacct/a/cpu.cfs_quota_us", "100000\n"},
          {"sys/fs/cgroup/cpuacct/a/cpu.cfs_period_us", "100000\n"}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root for each case keeps one case's quota files out of the next one's tree.
        ScopedFolder root;
        root.Write("proc/self/cgroup", c.cgroup);
        root.Write("proc/self/mountinfo", c.mountinfo);
        for (const auto& [path, text] : c.files) root.Write(path, text);
        // Exact comparison of doubles works here: dividing two exactly represented integers rounds
        // to the same double as the literal, for 120000 / 100000 and 1.2 too.
        EXPECT_EQ(CgroupCpuLimit(root.path()), c.limit);
    }
    // Without any proc files the answer is "no limit", not an error.
    ScopedFolder empty;
    EXPECT_EQ(CgroupCpuLimit(empty.path()), std::nullopt);
}

// The mask is per thread: one pinned to a single CPU sees one usable core.
TEST(UsableCores, FollowTheAffinityMask) {
    const int all = CoresInAffinityMask();
    ASSERT_GE(all, 1);
    // Not an equality, because a CPU quota on the test machine may lower the count below the mask.
    EXPECT_LE(UsableCores(), all);
    int pinned = 0;
    int usable = 0;
    // Pinning happens on a thread of its own, so the test runner keeps its mask. A failed ASSERT
    // leaves only the lambda; the counts then stay 0 and the checks after join() fail as well.
    std::thread([&] {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        ASSERT_EQ(::sched_getaffinity(0, sizeof mask, &mask), 0);
        // Takes the lowest CPU already allowed, since CPU 0 may lie outside the mask: with CPUs 2
        // and 3 allowed, it is 2.
        int first = 0;
        while (!CPU_ISSET(first, &mask)) ++first;
        CPU_ZERO(&mask);
        CPU_SET(first, &mask);
        ASSERT_EQ(::sched_setaffinity(0, sizeof mask, &mask), 0);
        pinned = CoresInAffinityMask();
        usable = UsableCores();
    }).join();
    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(usable, 1);
}

}  // namespace
}  // namespace sonalto
