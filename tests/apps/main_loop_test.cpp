// The desktop's main loop and the save folder's change detection the browser build writes back by.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/MainLoop.h"
#include "apps/SaveFolderSync.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

// The counter gives true, true, false, so the step that returns false has still run: three steps,
// then one finish, whose 7 becomes the result.
TEST(MainLoop, OnTheDesktopStepsUntilFalseThenFinishesWithItsCode) {
    // The lambdas capture locals by reference and the checks follow the call directly, so the test
    // only makes sense where the loop blocks until it is done.
    ASSERT_FALSE(MainLoopReturnsAtOnce());
    std::vector<std::string> calls;
    int steps = 0;
    const int code = RunMainLoop(
        [&] {
            calls.push_back("step");
            return ++steps < 3;
        },
        [&] {
            calls.push_back("finish");
            return 7;
        });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"step", "step", "step", "finish"}));
}

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "smk-saves-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer it is given, so the path is taken from the
        // pattern only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    void Write(const fs::path& name, const std::string& text) {
        // The temporary stream closes at the end of its statement, so the text has been handed to
        // the file system before a test takes its next snapshot.
        fs::create_directories((folder_ / name).parent_path());
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    fs::path folder_;
};

TEST_F(SaveFolderTest, ASnapshotSeesWrittenGrownAndRemovedFilesInSubfolders) {
    using Snapshot = SaveFolderSync::Snapshot;
    // A folder that doesn't exist counts as empty and is not an error.
    EXPECT_TRUE(SaveFolderSync::Take((folder_ / "missing").string()).empty());
    Write("smokeline/save.db", "one");
    const Snapshot first = SaveFolderSync::Take(folder_.string());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.begin()->second.size, 3u);
    EXPECT_EQ(SaveFolderSync::Take(folder_.string()), first) << "nothing changed";

    Write("smokeline/save.db-wal", "commit");
    const Snapshot second = SaveFolderSync::Take(folder_.string());
    EXPECT_EQ(second.size(), 2u);
    EXPECT_NE(second, first);

    // The file grows from 3 to 8 bytes, so the snapshots differ by size even if both writes fall
    // on the same file time.
    Write("smokeline/save.db", "one more");
    const Snapshot third = SaveFolderSync::Take(folder_.string());
    EXPECT_NE(third, second);

    fs::remove(folder_ / "smokeline/save.db-wal");
    EXPECT_EQ(SaveFolderSync::Take(folder_.string()).size(), 1u);
}

}  // namespace
}  // namespace smk
