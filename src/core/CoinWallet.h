#pragma once
// The player's coins, with one owner. The balance lives in the saved state under "Coins"; the
// wallet is the only way the game changes it, so the stunt bank of a drive, the menu's rewards and
// purchases and every later writer agree on one number. It keeps no balance of its own beside the
// store: every read goes to the saved key, so nothing can fall out of step with it. Only when no
// store is provided (a bare test engine) does it hold the balance itself, guarded in memory.
//
// "Coins" has two reading sites with their own value for an absent key (the menu starts a new
// player on 10000, the stunt bank starts on 0), so each read and write names the value it uses.
//
// Reached through the engine context: CoinWallet::Of(engine).
#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "engine/store/Guarded.h"

namespace smk {

class Engine;
class ISavedStore;

class CoinWallet {
public:
    explicit CoinWallet(Engine& engine);

    // The engine's wallet, made on first use.
    static CoinWallet& Of(Engine& engine);

    // The balance; `whenAbsent` when "Coins" was never saved.
    int Balance(int whenAbsent) const;

    // A payment or a spend within the menu's bounds: applied only when the exact sum stays within
    // the balance's range; otherwise nothing happens (no save, no event). True when applied.
    bool Add(std::int64_t amount, int whenAbsent);
    // A stunt chain banked: the sum is held to the int range instead of wrapping. The new balance.
    int Bank(std::int64_t amount, int whenAbsent);
    // Saves the balance as given (the menu writes it again before a drive starts).
    void Set(int balance);

    // After every change the wallet made, with the new balance.
    Event<int> changed;

private:
    ISavedStore* store() const;
    void Write(int balance);

    Engine& engine_;
    // Only used while the engine has no saved store.
    GuardedInt held_;
    bool hasHeld_ = false;
};

}  // namespace smk
