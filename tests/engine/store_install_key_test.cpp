// The install key on a real folder, put in place by a hard link or, where a file system has none (a
// browser's), by a rename: either way the next run reads the same key, and an existing key is never
// replaced.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/InstallKey.h"

namespace smk {
namespace {

namespace fs = std::filesystem;
using Placing = InstallKey::Placing;

constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kOwnerOnly = 0600;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string KeyBytes(const InstallKey& key) {
    return std::string(reinterpret_cast<const char*>(key.Data()), InstallKey::kBytes);
}

class InstallKeyTest : public ::testing::TestWithParam<Placing> {
protected:
    void SetUp() override {
        log_.ClearSinks();
        std::string pattern = (fs::temp_directory_path() / "smk-key-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        keyFile_ = folder_ / "save.key";
    }
    void TearDown() override { fs::remove_all(folder_); }

    Log log_;
    fs::path folder_;
    fs::path keyFile_;
};

TEST_P(InstallKeyTest, AFreshKeyIsPlacedAndReadBackByTheNextRun) {
    InstallKey first = InstallKey::LoadOrCreate(keyFile_, log_, GetParam());
    ASSERT_TRUE(first.Persistent());
    EXPECT_EQ(ReadFile(keyFile_), KeyBytes(first));
    struct stat info{};
    ASSERT_EQ(::stat(keyFile_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & kPermissionBits, kOwnerOnly);
    // Only the key file is left: the temporary file it was written to is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

    InstallKey second = InstallKey::LoadOrCreate(keyFile_, log_, GetParam());
    EXPECT_TRUE(second.Persistent());
    EXPECT_EQ(KeyBytes(second), KeyBytes(first));
}

TEST_P(InstallKeyTest, AKeyWrittenByAnotherRunIsKeptAsItIs) {
    const std::string other(InstallKey::kBytes, 'k');
    std::ofstream(keyFile_, std::ios::binary) << other;
    InstallKey key = InstallKey::LoadOrCreate(keyFile_, log_, GetParam());
    EXPECT_TRUE(key.Persistent());
    EXPECT_EQ(KeyBytes(key), other);
    EXPECT_EQ(ReadFile(keyFile_), other);
}

TEST_P(InstallKeyTest, AFolderThatCannotHoldTheKeyGivesAKeyForThisRunOnly) {
    const fs::path missing = folder_ / "no-such-folder" / "save.key";
    InstallKey key = InstallKey::LoadOrCreate(missing, log_, GetParam());
    EXPECT_FALSE(key.Persistent());
    EXPECT_FALSE(fs::exists(missing));
}

INSTANTIATE_TEST_SUITE_P(Placings, InstallKeyTest, ::testing::Values(Placing::Link, Placing::Rename),
                         [](const auto& info) { return info.param == Placing::Link ? "Link" : "Rename"; });

}  // namespace
}  // namespace smk
