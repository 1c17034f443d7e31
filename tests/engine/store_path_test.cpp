// Where the saved state lives on the player's machine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/StorePath.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

// Checks how the save location is worked out, first as a pure function of two strings and then
// through the real environment. The table cases hand both values to StorePathFor directly and
// touch neither variables nor disk. DefaultStorePath reads the process environment and creates
// folders, so its test works in a temporary folder under a ScopedEnv. The key file's path is
// derived from the store's path alone.
struct PathCase {
    const char* name;
    // Null stands for a variable that is not set, "" for one set to nothing; both must lead to the
    // home folder.
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

const PathCase kPaths[] = {
    {"XdgDataHome", "/data/player", "/home/player", "/data/player/smokeline/save.db"},
    {"NoXdgDataHome", nullptr, "/home/player", "/home/player/.local/share/smokeline/save.db"},
    {"EmptyXdgDataHome", "", "/home/player", "/home/player/.local/share/smokeline/save.db"},
    {"RelativeXdgDataHomeIsIgnored", "relative/data", "/home/player",
     "/home/player/.local/share/smokeline/save.db"},
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class StorePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(StorePathTest, FollowsTheXdgRules) {
    EXPECT_EQ(StorePathFor(GetParam().xdgDataHome, GetParam().home), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Environments, StorePathTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// The account's home differs between machines, so only the shape of the path is checked.
TEST(StorePathHomeTest, WithoutHomeTheAccountsHomeFolderIsUsed) {
    fs::path path = StorePathFor(nullptr, nullptr);
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.filename(), "save.db");
    EXPECT_EQ(path.parent_path().filename(), "smokeline");
}

// Puts an environment variable back as it was when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied before setenv runs, which may invalidate the pointer getenv returned.
        if (const char* old = ::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // The optional keeps "was empty" apart from "was not set": the first is set back to "", the
    // second removed.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultStorePathTest, UsesTheEnvironmentAndCreatesTheFolders) {
    std::string pattern = (fs::temp_directory_path() / "smk-path-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // Not created here, so both this folder and the one inside it have to come from
    // DefaultStorePath.
    const fs::path data = fs::path(pattern) / "share";
    {
        ScopedEnv env("XDG_DATA_HOME", data.string());
        fs::path path = DefaultStorePath();
        EXPECT_EQ(path, data / "smokeline" / "save.db");
        EXPECT_TRUE(fs::is_directory(data / "smokeline"));
        EXPECT_FALSE(fs::exists(path)) << "the store file is the store's to create";
    }
    fs::remove_all(pattern);
}

struct KeyFileCase {
    const char* store;
    const char* key;
};

TEST(KeyFilePathTest, SitsBesideTheStoreWithTheKeyExtension) {
    // An existing extension is replaced, a missing one is added, and a relative path stays
    // relative.
    const KeyFileCase cases[] = {
        {"/home/p/.local/share/smokeline/save.db", "/home/p/.local/share/smokeline/save.key"},
        {"/tmp/run/custom.sqlite", "/tmp/run/custom.key"},
        {"/tmp/run/noextension", "/tmp/run/noextension.key"},
        {"relative/save.db", "relative/save.key"},
    };
    for (const KeyFileCase& c : cases) EXPECT_EQ(KeyFilePathFor(c.store), fs::path(c.key)) << c.store;
}

}  // namespace
}  // namespace smk
