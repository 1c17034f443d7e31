// A save folder that is full or read-only when the game starts, on a real file system: a small tmpfs
// mounted in a private mount namespace of a child process (root ignores permission bits, a read-only
// mount and a full tmpfs stop it too). The player keeps seeing their real progress, writes are held and
// committed once the folder works again, nothing is written over a row that could not be read, and the
// player is told that progress is not being saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

constexpr int kCannotMount = 77;
constexpr const char* kTmpfsOptions = "size=2m,mode=0700";
constexpr std::size_t kFillChunk = 4096;
constexpr int kRealCoins = 78428;
constexpr float kRealPoints = 5120.0f;
constexpr int kRealLevel = 9;

bool WriteProcFile(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of this process alone; outside root, a user namespace maps the user to root in it.
bool PrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")) return false;
        if (!WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) return false;
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system until it refuses another byte.
void FillUp(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::vector<char> chunk(kFillChunk, 'x');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    // The last partial blocks, byte by byte.
    while (::write(fd, chunk.data(), 1) == 1) {
    }
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
}

class SavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "smk-saving-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "save.db";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs `body` in a child with a fresh tmpfs on the folder; the child's failures fail the test.
    void OnTmpfs(const std::function<void()>& body) {
        std::cout.flush();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!PrivateMounts() || ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, kTmpfsOptions) != 0)
                ::_exit(kCannotMount);
            body();
            std::cout.flush();
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "no tmpfs can be mounted here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks in the child process failed (see above)";
    }

    void WriteRealProgress() {
        Log log;
        log.ClearSinks();
        SqliteSavedStore store(path_, log);
        ASSERT_TRUE(store.SetInt("Coins", kRealCoins));
        ASSERT_TRUE(store.SetFloat("PlayerLevelPoints", kRealPoints));
        ASSERT_TRUE(store.SetInt("PlayerLevel", kRealLevel));
        ASSERT_TRUE(store.SetString("PlayerName", "Drifter7"));
    }

    void ExpectRealProgress(const SqliteSavedStore& store) {
        EXPECT_EQ(store.GetInt("Coins", 10000), kRealCoins);
        EXPECT_EQ(store.GetFloat("PlayerLevelPoints", 0.0f), kRealPoints);
        EXPECT_EQ(store.GetInt("PlayerLevel", 0), kRealLevel);
        EXPECT_EQ(store.GetString("PlayerName", ""), "Drifter7");
    }

    fs::path folder_;
    fs::path path_;
};

TEST_F(SavingTest, FullDiskAtStartStillShowsTheRealProgressAndSavesItLater) {
    OnTmpfs([&] {
        WriteRealProgress();
        FillUp(folder_ / "filler");
        Log log;
        log.ClearSinks();
        {
            SqliteSavedStore store(path_, log);
            ExpectRealProgress(store);
            EXPECT_EQ(store.TamperEvents(), 0);
            // A bank made while the disk is full is held, read back, and reported as not saved.
            EXPECT_FALSE(store.SetInt("Coins", kRealCoins + 500));
            EXPECT_EQ(store.GetInt("Coins", 10000), kRealCoins + 500);
            EXPECT_TRUE(store.SavingHeld());
            ISavedStore::Notices first = store.TakeNotices();
            EXPECT_TRUE(first.notSaving);
            EXPECT_EQ(first.tampered, 0);
            EXPECT_FALSE(store.SetInt("MisteryBox", 2));
            EXPECT_FALSE(store.TakeNotices().Any()) << "the player is told once, not with every write";

            fs::remove(folder_ / "filler");
            EXPECT_TRUE(store.SetInt("WeatherTime", 5));
            EXPECT_EQ(store.PendingWrites(), 0u);
            EXPECT_FALSE(store.SavingHeld());
        }
        SqliteSavedStore reopened(path_, log);
        EXPECT_EQ(reopened.GetInt("Coins", 10000), kRealCoins + 500);
        EXPECT_EQ(reopened.GetInt("MisteryBox", 0), 2);
        EXPECT_EQ(reopened.GetInt("PlayerLevel", 0), kRealLevel);
        EXPECT_EQ(reopened.TamperEvents(), 0);
    });
}

TEST_F(SavingTest, BankWhileTheDiskStaysFullIsReportedAsLostAtExit) {
    OnTmpfs([&] {
        WriteRealProgress();
        FillUp(folder_ / "filler");
        Log log;
        log.ClearSinks();
        {
            SqliteSavedStore store(path_, log);
            EXPECT_FALSE(store.SetInt("Coins", kRealCoins + 148));
        }
        EXPECT_TRUE(log.Contains("changes were not saved (Coins)")) << "a lost bank must not vanish silently";
        fs::remove(folder_ / "filler");
        SqliteSavedStore reopened(path_, log);
        EXPECT_EQ(reopened.GetInt("Coins", 10000), kRealCoins);
    });
}

TEST_F(SavingTest, ReadOnlyFolderAtStartIsReadAndNeverOverwrittenWithDefaults) {
    OnTmpfs([&] {
        WriteRealProgress();
        ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, kTmpfsOptions), 0);
        Log log;
        log.ClearSinks();
        {
            SqliteSavedStore store(path_, log);
            EXPECT_TRUE(store.IsReadOnlyCopy());
            EXPECT_FALSE(store.IsAvailable());
            ExpectRealProgress(store);
            EXPECT_TRUE(log.Contains("can only be read"));
            EXPECT_TRUE(store.TakeNotices().notSaving);
            EXPECT_FALSE(store.SetInt("Coins", kRealCoins - 1000));
            EXPECT_EQ(store.GetInt("Coins", 10000), kRealCoins - 1000);
            // The other values are still read from the copy after each failed write.
            EXPECT_EQ(store.GetInt("PlayerLevel", 0), kRealLevel);
            EXPECT_FALSE(store.SetInt("MisteryBox", 7));
            EXPECT_EQ(store.GetString("PlayerName", ""), "Drifter7");
            EXPECT_TRUE(store.IsReadOnlyCopy());

            ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT, kTmpfsOptions), 0);
            EXPECT_TRUE(store.SetInt("MisteryBox", 1));
            EXPECT_TRUE(store.IsAvailable());
            EXPECT_EQ(store.PendingWrites(), 0u);
        }
        SqliteSavedStore reopened(path_, log);
        EXPECT_EQ(reopened.GetInt("Coins", 10000), kRealCoins - 1000);
        EXPECT_EQ(reopened.GetInt("PlayerLevel", 0), kRealLevel);
        EXPECT_EQ(reopened.GetInt("MisteryBox", 0), 1);
        EXPECT_EQ(reopened.GetString("PlayerName", ""), "Drifter7");
        EXPECT_EQ(reopened.TamperEvents(), 0);
    });
}

// A file that cannot even be read at start (its folder is covered by an empty read-only mount): the held
// writes never replace the rows found once the folder is back.
TEST_F(SavingTest, HeldWritesNeverReplaceRowsThatCouldNotBeRead) {
    OnTmpfs([&] {
        const fs::path saves = folder_ / "saves";
        const fs::path away = folder_ / "saves-away";
        path_ = saves / "save.db";
        WriteRealProgress();
        fs::rename(saves, away);
        fs::create_directories(saves);
        ASSERT_EQ(::mount("tmpfs", saves.c_str(), "tmpfs", MS_RDONLY, kTmpfsOptions), 0);
        Log log;
        log.ClearSinks();
        {
            SqliteSavedStore store(path_, log);
            EXPECT_FALSE(store.IsAvailable());
            EXPECT_FALSE(store.IsReadOnlyCopy());
            EXPECT_EQ(store.GetInt("Coins", 21620), 21620);
            EXPECT_FALSE(store.SetInt("Coins", 21620));
            EXPECT_FALSE(store.SetInt("Language", 2));
            ASSERT_EQ(::umount(saves.c_str()), 0);
            fs::remove(saves);
            fs::rename(away, saves);
            EXPECT_TRUE(store.SetInt("WeatherTime", 3));
            EXPECT_EQ(store.GetInt("Coins", 0), kRealCoins);
            EXPECT_TRUE(log.Contains("kept the saved Coins"));
        }
        SqliteSavedStore reopened(path_, log);
        ExpectRealProgress(reopened);
        EXPECT_EQ(reopened.GetInt("Language", -1), 2) << "a key the file did not hold is still saved";
        EXPECT_EQ(reopened.TamperEvents(), 0);
    });
}

// Deleting every saved game while the folder could not be read is the player's own choice: once the
// folder is back, the rows found there are deleted and what was written after the delete is kept.
TEST_F(SavingTest, DeleteAllWhileTheFileCouldNotBeReadStillDeletesIt) {
    OnTmpfs([&] {
        const fs::path saves = folder_ / "saves";
        const fs::path away = folder_ / "saves-away";
        path_ = saves / "save.db";
        WriteRealProgress();
        fs::rename(saves, away);
        fs::create_directories(saves);
        ASSERT_EQ(::mount("tmpfs", saves.c_str(), "tmpfs", MS_RDONLY, kTmpfsOptions), 0);
        Log log;
        log.ClearSinks();
        {
            SqliteSavedStore store(path_, log);
            EXPECT_FALSE(store.DeleteAll());
            EXPECT_FALSE(store.SetString("PlayerName", "Drifter9"));
            ASSERT_EQ(::umount(saves.c_str()), 0);
            fs::remove(saves);
            fs::rename(away, saves);
            EXPECT_TRUE(store.SetInt("WeatherTime", 3));
        }
        SqliteSavedStore reopened(path_, log);
        EXPECT_EQ(reopened.GetInt("Coins", 10000), 10000);
        EXPECT_FALSE(reopened.HasKey("PlayerLevel"));
        EXPECT_EQ(reopened.GetString("PlayerName", ""), "Drifter9");
        EXPECT_EQ(reopened.TamperEvents(), 0);
    });
}

}  // namespace
}  // namespace smk
