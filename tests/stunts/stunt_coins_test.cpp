// The stunt bank and the coin wallet: a bank goes onto the saved balance, whoever wrote it last,
// and the HUD's balance follows every change the wallet makes.
#include <gtest/gtest.h>

#include <memory>

#include "core/CoinWallet.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/store/MemorySavedStore.h"
#include "engine/ui/Text.h"
#include "stunts/StuntManager.h"

namespace smk {
namespace {

namespace keys = SavedStateKeys;
constexpr double kFrame = 1.0 / 60.0;

struct StuntCoins {
    Engine engine{EngineOptions{1, false}};
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    StuntManager* m = nullptr;
    Text* hud = nullptr;

    explicit StuntCoins(int coins) {
        engine.services().Set<ISavedStore>(store);
        store->SetInt(keys::kCoins, coins);
        m = engine.CreateObject("StuntManager")->AddComponent<StuntManager>();
        hud = engine.CreateObject("PlayerCurrencyTextBank")->AddComponent<Text>();
        m->PlayerCurrencyTextBank = hud;
        engine.Frame(kFrame);
        m->IsActive = true;
    }
    void Bank(int points) {
        m->ActualStuntPoints = points;
        m->RemainingPointTime = -0.01f;
        engine.Frame(kFrame);
    }
};

TEST(StuntCoins, ASpendInTheMapShowsOnTheHudAtOnce) {
    StuntCoins s(5000);
    EXPECT_EQ(s.hud->text, "5,000");
    ASSERT_TRUE(CoinWallet::Of(s.engine).Add(-1200, keys::kCoinsDefaultInStunts));
    EXPECT_EQ(s.m->GetPlayerCurrency(), 3800);
    EXPECT_EQ(s.hud->text, "3,800");
}

TEST(StuntCoins, ABankGoesOntoTheSavedBalanceNotAnOldCopy) {
    StuntCoins s(5000);
    s.store->SetInt(keys::kCoins, 100);  // written behind the scoring's back after it started
    s.Bank(40);
    EXPECT_EQ(s.store->GetInt(keys::kCoins, -1), 140) << "the 5,000 read at the start is not banked onto";
    EXPECT_EQ(s.m->GetPlayerCurrency(), 140);
    EXPECT_EQ(s.hud->text, "140");
}

TEST(StuntCoins, ABankIsHeldAtTheTopOfTheIntRange) {
    StuntCoins s(2'147'483'600);
    s.Bank(1000);
    EXPECT_EQ(s.store->GetInt(keys::kCoins, -1), 2'147'483'647);
}

}  // namespace
}  // namespace smk
