// The coins' one owner: every change goes onto the saved balance with the bounds of its kind, and
// every holder of a shown balance hears of it, so the menu and the stunt bank never disagree.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/CoinWallet.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/store/MemorySavedStore.h"

namespace smk {
namespace {

namespace keys = SavedStateKeys;
// Drives CoinWallet through its Balance, Add, Bank and Set calls, mostly against an in-memory
// store that the tests also read and write directly. What the wallet answers and what is really
// saved can so be compared apart. Balance, Add and Bank take the value for absent coins from their
// caller, which is why these two defaults run through the tests. Add refuses a sum outside its
// bounds, while Bank clamps the sum to the int range.
constexpr int kMenuDefault = keys::kCoinsDefaultInMenu;
constexpr int kStuntDefault = keys::kCoinsDefaultInStunts;

// Keeps its own pointer to the store that the engine gets as a service, so a test can seed or
// inspect the balance without going through the wallet.
struct WalletScene {
    Engine engine{EngineOptions{1, false}};
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    WalletScene() { engine.services().Set<ISavedStore>(store); }
    CoinWallet& wallet() { return CoinWallet::Of(engine); }
};

TEST(CoinWallet, OneWalletPerEngine) {
    WalletScene s;
    EXPECT_EQ(&s.wallet(), &CoinWallet::Of(s.engine));
}

TEST(CoinWallet, AddKeepsTheMenuBoundsOrDropsTheWholeChange) {
    struct Case {
        int balance;
        long long add;
        bool applied;
        int after;
    };
    // The bounds are inclusive: 2147483000 + 639 = 2147483639 goes through and one coin more is
    // refused, just as -200000000 is allowed and -200000001 is not. The huge add would overflow
    // even a 64-bit sum, and must be dropped rather than wrap.
    for (Case c : {Case{2'147'483'000, 639, true, 2'147'483'639}, Case{2'147'483'000, 640, false, 2'147'483'000},
                   Case{0, -200'000'000, true, -200'000'000}, Case{0, -200'000'001, false, 0},
                   Case{5, std::numeric_limits<long long>::max(), false, 5}, Case{100, -100, true, 0}}) {
        WalletScene s;
        s.store->SetInt(keys::kCoins, c.balance);
        int events = 0;
        s.wallet().changed.Subscribe([&](int) { ++events; });
        EXPECT_EQ(s.wallet().Add(c.add, kMenuDefault), c.applied) << c.balance << " + " << c.add;
        EXPECT_EQ(s.store->GetInt(keys::kCoins, -1), c.after);
        EXPECT_EQ(events, c.applied ? 1 : 0) << "no event for a dropped change";
    }
}

TEST(CoinWallet, AbsentCoinsReadAsEachSiteSays) {
    WalletScene s;
    EXPECT_EQ(s.wallet().Balance(kMenuDefault), 10000);
    EXPECT_EQ(s.wallet().Balance(kStuntDefault), 0);
    EXPECT_FALSE(s.store->HasKey(keys::kCoins)) << "a read writes nothing";
    EXPECT_TRUE(s.wallet().Add(-400, kMenuDefault));
    EXPECT_EQ(s.store->GetInt(keys::kCoins, -1), 9600);
}

TEST(CoinWallet, BankHoldsTheSumToTheIntRange) {
    struct Case {
        int balance;
        long long banked;
        int after;
    };
    // INT_MAX - 1 plus 10 stops at INT_MAX instead of being refused, and banking 0 leaves a debt
    // of -5 as it is.
    for (Case c : {Case{100, 50, 150}, Case{std::numeric_limits<int>::max() - 1, 10, std::numeric_limits<int>::max()},
                   Case{-5, 0, -5}}) {
        WalletScene s;
        s.store->SetInt(keys::kCoins, c.balance);
        EXPECT_EQ(s.wallet().Bank(c.banked, kStuntDefault), c.after);
        EXPECT_EQ(s.store->GetInt(keys::kCoins, -1), c.after);
    }
}

TEST(CoinWallet, ReadsFollowTheSavedBalanceWhoeverWroteIt) {
    WalletScene s;
    s.store->SetInt(keys::kCoins, 700);
    EXPECT_EQ(s.wallet().Balance(kMenuDefault), 700);
    s.store->SetInt(keys::kCoins, 900);  // written by hand, as the runner's save verb does
    EXPECT_EQ(s.wallet().Balance(kMenuDefault), 900);
    EXPECT_TRUE(s.wallet().Add(-900, kMenuDefault));
    EXPECT_EQ(s.wallet().Balance(kMenuDefault), 0) << "the spend started from the saved 900, not an old copy";
}

TEST(CoinWallet, EveryChangeIsToldWithTheNewBalance) {
    WalletScene s;
    std::vector<int> heard;
    s.wallet().changed.Subscribe([&](int b) { heard.push_back(b); });
    // Set gives an absolute balance, the other two a change: 10000, then 10000 - 2000 = 8000, then
    // 8000 + 345 = 8345.
    s.wallet().Set(10000);
    s.wallet().Add(-2000, kMenuDefault);
    s.wallet().Bank(345, kStuntDefault);
    EXPECT_EQ(heard, (std::vector<int>{10000, 8000, 8345}));
}

TEST(CoinWallet, WithoutAStoreTheWalletHoldsTheBalanceItself) {
    Engine engine{EngineOptions{1, false}};
    CoinWallet& w = CoinWallet::Of(engine);
    EXPECT_EQ(w.Balance(kMenuDefault), 10000);
    EXPECT_TRUE(w.Add(-1, kMenuDefault));
    EXPECT_EQ(w.Balance(kMenuDefault), 9999);
    EXPECT_EQ(w.Balance(kStuntDefault), 9999) << "once held, the default no longer applies";
}

}  // namespace
}  // namespace smk
