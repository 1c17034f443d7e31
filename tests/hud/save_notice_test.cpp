// The notice about the saved state, on the real store: a save folder that cannot be written, or a save
// changed outside the game, is told on screen in the player's language, once per run (a second notice,
// as in the next scene, shows nothing), and the strip goes away by itself.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/SavedStateKeys.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/SqliteSavedStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/SaveNotice.h"
#include "settings/Localization.h"
#include "settings/MenuPhrases.h"

namespace smk {
namespace {

namespace fs = std::filesystem;
namespace Keys = SavedStateKeys;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kUnwritableStore = "/proc/smokeline-no-such-folder/save.db";

std::string PhraseFromTheTextFile(int line, int column) {
    std::ifstream in(std::string(SMK_SOURCE_DIR) + "/assets/Localization/Text/Menu.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return Localization::Phrase(text, line, column, '/');
}

struct NoticeScene {
    Engine engine{EngineOptions{3, false}};
    std::shared_ptr<HeadlessDevice> device = std::make_shared<HeadlessDevice>();

    explicit NoticeScene(std::shared_ptr<ISavedStore> store, const char* language) {
        Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets");
        engine.services().Set<ISavedStore>(std::move(store));
        engine.services().Set<IDevice>(device);
        device->language = language;
    }
    // A canvas with a notice on it, as the menu and the drive build it; runs its first frame.
    SaveNotice* AddNotice() {
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        SaveNotice* notice = SaveNotice::Build(engine, canvas);
        engine.Step(2, kFrame);
        return notice;
    }
};

TEST(SaveNotice, ProgressNotSavedIsToldOnceInThePlayersLanguage) {
    Log quiet;
    quiet.ClearSinks();
    auto store = std::make_shared<SqliteSavedStore>(kUnwritableStore, quiet);
    NoticeScene s(store, "Italian");
    SaveNotice* menu = s.AddNotice();
    const std::string italian = PhraseFromTheTextFile(MenuPhrases::ProgressNotSaved, Localization::Italian);
    ASSERT_FALSE(italian.empty());
    EXPECT_EQ(menu->Shown(), italian);
    EXPECT_TRUE(menu->Strip->activeInHierarchy());
    EXPECT_EQ(menu->Label->text, italian);

    s.engine.StepSeconds(SaveNotice::kShowSeconds + 1.0, kFrame);
    EXPECT_TRUE(menu->Shown().empty());
    EXPECT_FALSE(menu->Strip->activeSelf());
    // Further failed writes of the same run of failures are not told again, in this scene or the next.
    EXPECT_FALSE(store->SetInt(Keys::kCoins, 5));
    SaveNotice* drive = s.AddNotice();
    EXPECT_TRUE(drive->Shown().empty());
    EXPECT_TRUE(menu->Shown().empty());
    // A bank made in the drive while the folder still cannot be written is told there, once.
    EXPECT_FALSE(store->SetInt(Keys::kCoins, 6));
    s.engine.Step(1, kFrame);
    EXPECT_EQ(drive->Shown(), italian);
    s.engine.StepSeconds(SaveNotice::kShowSeconds + 1.0, kFrame);
    EXPECT_FALSE(store->SetInt(Keys::kCoins, 7));
    s.engine.Step(1, kFrame);
    EXPECT_TRUE(drive->Shown().empty());
}

TEST(SaveNotice, SaveChangedOutsideTheGameIsTold) {
    Log quiet;
    quiet.ClearSinks();
    std::string pattern = (fs::temp_directory_path() / "smk-notice-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path path = fs::path(pattern) / "save.db";
    {
        SqliteSavedStore store(path, quiet);
        ASSERT_TRUE(store.SetInt(Keys::kPlayerLevel, 12));
        ASSERT_TRUE(store.SetInt(Keys::kLanguage, Localization::French));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM saved_values WHERE key = 'PlayerLevel'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    NoticeScene s(std::make_shared<SqliteSavedStore>(path, quiet), "English");
    SaveNotice* notice = s.AddNotice();
    EXPECT_EQ(notice->Shown(), PhraseFromTheTextFile(MenuPhrases::SaveChangedOutside, Localization::French));
    EXPECT_TRUE(s.AddNotice()->Shown().empty());
    fs::remove_all(pattern);
}

TEST(SaveNotice, NothingIsShownForASoundSave) {
    Log quiet;
    quiet.ClearSinks();
    NoticeScene s(std::make_shared<SqliteSavedStore>(":memory:", quiet), "Dutch");
    SaveNotice* notice = s.AddNotice();
    EXPECT_TRUE(notice->Shown().empty());
    EXPECT_FALSE(notice->Strip->activeSelf());
}

// Every language has both lines.
TEST(SaveNotice, BothLinesExistInEveryLanguage) {
    for (int line : {MenuPhrases::ProgressNotSaved, MenuPhrases::SaveChangedOutside})
        for (int column = 0; column < Localization::kLanguageCount; ++column)
            EXPECT_FALSE(PhraseFromTheTextFile(line, column).empty()) << line << " " << column;
}

}  // namespace
}  // namespace smk
