// Nothing that was committed is ever lost: a child process writes keys in a loop, reporting each write the
// store returned as committed, and is killed with SIGKILL at some point in the middle; after reopening,
// every reported write is there, or else the one write that committed after it and was not reported yet
// when the kill came. Repeated with different kill points, several runs on the same file each.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

constexpr int kWritesInAChildRun = 1000000;
// Keys cycle so later writes overwrite earlier ones, as the game's own saves do.
constexpr int kDistinctKeys = 64;

constexpr int kValueStep = 7;
std::string KeyFor(int n) { return "Key" + std::to_string(n % kDistinctKeys); }
int ValueFor(int n) { return n * kValueStep + 1; }
int WriteNumberOf(int value) { return (value - 1) / kValueStep; }

bool ReadExactly(int fd, void* out, std::size_t size) {
    auto* bytes = static_cast<char*>(out);
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void RunWriter(const fs::path& path, int reportFd) {
    Log log;
    log.ClearSinks();
    log.SetKeepLines(false);
    SqliteSavedStore store(path, log);
    for (int n = 0; n < kWritesInAChildRun; ++n) {
        bool committed = (n % 2 == 0) ? store.SetInt(KeyFor(n), ValueFor(n))
                                      : store.SetString(KeyFor(n), std::to_string(ValueFor(n)));
        if (committed && ::write(reportFd, &n, sizeof(n)) != static_cast<ssize_t>(sizeof(n))) break;
    }
    ::_exit(0);
}

class CrashTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "smk-crash-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// What a run reported: per key, the number of its last reported write (-1 for none).
struct Reports {
    std::vector<int> lastWrite = std::vector<int>(kDistinctKeys, -1);
    int latestWrite = -1;
    int count = 0;
    void Add(int n) {
        lastWrite[n % kDistinctKeys] = n;
        latestWrite = std::max(latestWrite, n);
        ++count;
    }
};

Reports RunAndKill(const fs::path& path, int killAfterReports) {
    Reports reports;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return reports;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        RunWriter(path, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    int n = 0;
    while (reports.count < killAfterReports && ReadExactly(pipeFds[0], &n, sizeof(n))) reports.Add(n);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    // Reports already in the pipe when the kill came are commits too.
    while (ReadExactly(pipeFds[0], &n, sizeof(n))) reports.Add(n);
    ::close(pipeFds[0]);
    return reports;
}

TEST_P(CrashTest, EveryReportedWriteSurvivesSigkill) {
    const int killAfterReports = GetParam();
    const fs::path path = folder_ / "save.db";
    for (int run = 0; run < 3; ++run) {
        Reports reports = RunAndKill(path, killAfterReports);
        ASSERT_GE(reports.count, killAfterReports) << "the writer stopped early in run " << run;

        Log log;
        log.ClearSinks();
        SqliteSavedStore reopened(path, log);
        ASSERT_TRUE(reopened.IsAvailable());
        for (int k = 0; k < kDistinctKeys; ++k) {
            const int reported = reports.lastWrite[k];
            if (reported < 0) continue;
            const std::string key = KeyFor(k);
            // Even-numbered writes are ints, odd ones strings; a key always gets the same kind.
            const int value = (k % 2 == 0) ? reopened.GetInt(key, -1) : std::atoi(reopened.GetString(key, "-1").c_str());
            const int found = WriteNumberOf(value);
            EXPECT_TRUE(found == reported || (found == reports.latestWrite + 1 && found % kDistinctKeys == k))
                << key << " holds write " << found << ", last reported " << reported << " in run " << run;
        }
        EXPECT_EQ(reopened.TamperEvents(), 0);
        EXPECT_FALSE(log.Contains("corrupt"));
        // Each run's writer numbers its writes from 0 again; start it from an empty store.
        ASSERT_TRUE(reopened.DeleteAll());
    }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, CrashTest, ::testing::Values(1, 17, 64, 150, 300));

}  // namespace
}  // namespace smk
