// Settings: the shipped defaults, the player's copy and the command line's file, in layers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "settings/GameSettings.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

// Checks how GameSettings turns JSON files into one set of values and how it answers lookups by
// dotted path. Tests that need files write them into a folder of their own, load them through
// LoadFiles or Load, then compare the values, the sources() list and the log lines. Lookup and
// copy tests build settings in memory instead. Both fixtures act through constructor and
// destructor, so the folder must outlive the loads, and a changed environment variable holds only
// until its scope ends.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // The process id and the test's name keep test programs running at the same moment out of
        // each other's folders.
        path = fs::temp_directory_path() / ("smokeline-settings-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed leaves its folder behind, and process ids come round again, so old
        // files are cleared before the folder is made.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = path / name;
        // Lets a name carry folders of its own, such as "config/smokeline/settings.json".
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

// Sets an environment variable for the length of a test, and puts the old value back.
struct ScopedEnv {
    std::string name;
    // Empty optional means the variable did not exist, which differs from one set to an empty
    // text: the destructor unsets the first and restores the second.
    std::optional<std::string> old;
    ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
        // The text is copied into old before the variable changes, because a later setenv or
        // unsetenv may invalidate the pointer getenv returned. The lookup uses the member, since n
        // has been moved from.
        if (const char* v = std::getenv(name.c_str())) old = v;
        // A null value asks for the variable to be absent during the test.
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    ~ScopedEnv() {
        if (old) {
            ::setenv(name.c_str(), old->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
};

TEST(GameSettings, LaterFilesOverrideTheValuesTheyName) {
    TempFolder dir;
    Log log;
    const auto defaults =
        dir.Write("defaults.json",
                  R"({"menu": {"connectivityTestUrl": "https://a.example/", "storePageUrl": "https://s.example/"},
                                        "volume": 3})");
    // Names one key inside "menu". The merge has to go into that object: replacing "menu" whole
    // would lose storePageUrl from the defaults.
    const auto mine = dir.Write("mine.json", R"({"menu": {"connectivityTestUrl": "http://127.0.0.1:8080/"}})");
    const GameSettings s = GameSettings::LoadFiles({defaults, mine}, log);
    EXPECT_EQ(s.GetString(GameSettings::kConnectivityTestUrl), "http://127.0.0.1:8080/");
    EXPECT_EQ(s.GetString(GameSettings::kStorePageUrl), "https://s.example/") << "values a file does not name stay";
    EXPECT_EQ(s.GetNumber("volume", 0.0), 3.0);
    EXPECT_EQ(s.sources(), (std::vector<fs::path>{defaults, mine}));
}

TEST(GameSettings, MissingAndBrokenFilesAreSkippedAndReported) {
    TempFolder dir;
    Log log;
    log.ClearSinks();
    const auto defaults = dir.Write("defaults.json", R"({"menu": {"projectPageUrl": "https://p.example/"}})");
    // Cut off right after a key the defaults also name, so a half-read file would show up as a
    // changed projectPageUrl.
    const auto broken = dir.Write("broken.json", R"({"menu": {"projectPageUrl": )");
    // Valid JSON, but an array at the top has no keys to merge, so it is refused with a message of
    // its own.
    const auto list = dir.Write("list.json", "[1, 2, 3]");
    const fs::path absent = dir.path / "absent.json";
    const GameSettings s = GameSettings::LoadFiles({defaults, broken, list, absent}, log, {absent});
    EXPECT_EQ(s.GetString(GameSettings::kProjectPageUrl), "https://p.example/");
    // Only files that were really used are listed; the three others leave no entry.
    EXPECT_EQ(s.sources(), std::vector<fs::path>{defaults});
    EXPECT_TRUE(log.Contains("broken.json not used: it is not valid JSON"));
    EXPECT_TRUE(log.Contains("list.json not used: it does not hold a JSON object"));
    EXPECT_TRUE(log.Contains("Settings file not found: " + absent.string()));
}

TEST(GameSettings, BytesThatAreNotUtf8ReadAsTheReplacementMarkAndTheRestOfTheFileCounts) {
    TempFolder dir;
    Log log;
    log.ClearSinks();
    // A player's copy saved in Latin-1 by an old editor: the e-acute is one byte, 0xE9.
    const auto mine = dir.Write("mine.json", "{\"menu\": {\"storePageUrl\": \"https://caf\xE9.example/\","
                                             " \"projectPageUrl\": \"https://p.example/\"}, \"\xFF\": 1}");
    const GameSettings s = GameSettings::LoadFiles({mine}, log);
    EXPECT_EQ(s.sources(), std::vector<fs::path>{mine});
    EXPECT_EQ(s.GetString(GameSettings::kProjectPageUrl), "https://p.example/");
    // The bytes EF BF BD are U+FFFD in UTF-8. The single byte E9 becomes one such mark and the
    // text around it stays.
    EXPECT_EQ(s.GetString(GameSettings::kStorePageUrl), "https://caf\xEF\xBF\xBD.example/");
    // Keys are repaired like values: the key FF is found under the replacement mark.
    EXPECT_EQ(s.GetNumber("\xEF\xBF\xBD", 0.0), 1.0);
    EXPECT_TRUE(log.Contains("mine.json holds bytes that are not UTF-8"));
    // C3 opens a two-byte sequence, but the closing quote follows. Only C3 may be replaced; if the
    // quote were taken as its second byte, the string would never end and the JSON would be
    // broken.
    const GameSettings t = GameSettings::FromJsonText("{\"name\": \"Dri\xC3\"}", log);
    EXPECT_EQ(t.GetString("name"), "Dri\xEF\xBF\xBD");
}

TEST(GameSettings, ValuesAreNeverWrittenToTheLog) {
    TempFolder dir;
    Log log;
    log.ClearSinks();
    const auto file = dir.Write("secret.json", R"({"console": {"word": "hunter2"}})");
    const GameSettings s = GameSettings::LoadFiles({file}, log);
    // Proves the file was read; otherwise a skipped file would also leave the word out of the log.
    EXPECT_EQ(s.GetString("console.word"), "hunter2");
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST(GameSettings, LookupsGiveTheFallbackForMissingPathsAndOtherTypes) {
    Log log;
    const GameSettings s = GameSettings::FromJsonText(R"({"a": {"b": "text", "n": 2.5, "f": true}, "c": 1})", log);
    EXPECT_EQ(s.GetString("a.b"), "text");
    // A number is not turned into text: a.n holds 2.5, so GetString answers with the fallback.
    EXPECT_EQ(s.GetString("a.n", "fallback"), "fallback");
    EXPECT_EQ(s.GetNumber("a.b", -1.0), -1.0);
    EXPECT_EQ(s.GetNumber("a.n", -1.0), 2.5);
    EXPECT_TRUE(s.GetBool("a.f", false));
    // "a.b" is a string, so the path cannot go deeper; that counts as missing and is no error.
    EXPECT_FALSE(s.Has("a.b.deeper"));
    EXPECT_FALSE(s.Has("c.d"));
    EXPECT_FALSE(s.Has("missing"));
    // A path that ends on an object exists too, not just one that ends on a plain value.
    EXPECT_TRUE(s.Has("a"));
}

TEST(GameSettings, ACopyIsIndependent) {
    GameSettings a;
    // Settings that start empty accept a dotted path at once; "menu" need not exist beforehand.
    a.SetString("menu.x", "1");
    GameSettings b = a;
    b.SetString("menu.x", "2");
    EXPECT_EQ(a.GetString("menu.x"), "1");
    EXPECT_EQ(b.GetString("menu.x"), "2");
}

TEST(GameSettings, ThePlayersCopyLivesInTheConfigFolder) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg-test");
        EXPECT_EQ(GameSettings::UserSettingsPath(), fs::path("/tmp/xdg-test/smokeline/settings.json"));
    }
    // With XDG_CONFIG_HOME gone the path is built from HOME plus ".config". The block above has
    // already ended, so its value is out of the way.
    ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(GameSettings::UserSettingsPath(), fs::path("/home/player/.config/smokeline/settings.json"));
    // Covers the value set two lines up. Destructors run in reverse, so "/home/player" comes back
    // first and then the machine's own HOME.
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_TRUE(GameSettings::UserSettingsPath().empty());
}

TEST(GameSettings, LoadReadsDefaultsThenThePlayersCopyThenTheCommandLine) {
    TempFolder dir;
    Log log;
    log.ClearSinks();
    // The lowest layer names three keys and each later layer replaces a different one, so every
    // expected value below points to the layer it came from.
    dir.Write("assets/settings.json", R"({"menu": {"connectivityTestUrl": "https://d/", "storePageUrl": "https://d/s",
                                                   "socialPageUrl": "https://d/i"}})");
    dir.Write("config/smokeline/settings.json", R"({"menu": {"storePageUrl": "https://user/s"}})");
    const auto cli = dir.Write("cli.json", R"({"menu": {"socialPageUrl": "https://cli/i"}})");
    // The pointer comes from a temporary path that lives until the end of this statement; setenv
    // makes its own copy.
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path / "config").c_str());
    const GameSettings s = GameSettings::Load(dir.path / "assets", cli, log);
    EXPECT_EQ(s.GetString(GameSettings::kConnectivityTestUrl), "https://d/");
    EXPECT_EQ(s.GetString(GameSettings::kStorePageUrl), "https://user/s");
    EXPECT_EQ(s.GetString(GameSettings::kSocialPageUrl), "https://cli/i");
    EXPECT_EQ(s.sources().size(), 3u);
}

TEST(GameSettings, TheShippedDefaultsNameEveryMenuAddress) {
    ScopedEnv noXdg("XDG_CONFIG_HOME", "/nonexistent-config-folder");  // the machine's own copy stays out
    Engine engine{EngineOptions{1, false}};
    // Must come before GameSettings::Of(engine) below, which takes its values from this folder.
    Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets");
    Log log;
    const GameSettings s =
        GameSettings::LoadFiles({fs::path(SMK_SOURCE_DIR) / "assets" / GameSettings::kFileName}, log);
    for (auto key : {GameSettings::kConnectivityTestUrl, GameSettings::kStorePageUrl, GameSettings::kSocialPageUrl,
                     GameSettings::kProjectPageUrl})
        EXPECT_EQ(s.GetString(key).rfind("https://", 0), 0u) << key;
    EXPECT_EQ(GameSettings::Of(engine).GetString(GameSettings::kConnectivityTestUrl),
              s.GetString(GameSettings::kConnectivityTestUrl))
        << "the engine's settings come from its assets folder when none were given";
}

}  // namespace
}  // namespace smk
