/*
 * Changes the coin balance by reading it afresh, working out the new sum and passing it to Write,
 * which stores it and then raises the event, so a listener that asks for the balance already gets
 * the new one. Add and Bank part ways only at the limits: Add refuses, Bank clamps.
 */
#include "core/CoinWallet.h"

#include <memory>

#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/math/Rounding.h"
#include "engine/store/ISavedStore.h"
#include "menu/ProfileMath.h"

namespace smk {

namespace keys = SavedStateKeys;

CoinWallet::CoinWallet(Engine& engine)
    : engine_(engine), held_("CoinWallet", [&engine](std::string_view line) { engine.log().Warning(line); }) {}

CoinWallet& CoinWallet::Of(Engine& engine) {
    if (auto* w = engine.services().Get<CoinWallet>()) return *w;
    auto w = std::make_shared<CoinWallet>(engine);
    engine.services().Set<CoinWallet>(w);
    return *w;
}

ISavedStore* CoinWallet::store() const { return engine_.services().Get<ISavedStore>(); }

int CoinWallet::Balance(int whenAbsent) const {
    if (const ISavedStore* s = store()) {
        // The starting coins are for a new profile; a balance removed from the save is not one.
        return s->GetInt(keys::kCoins, s->LostToTamper(keys::kCoins) ? keys::kCoinsDefaultInStunts : whenAbsent);
    }
    return hasHeld_ ? held_.Get() : whenAbsent;
}

bool CoinWallet::Add(std::int64_t amount, int whenAbsent) {
    const std::optional<int> next = ProfileMath::ApplyCoinChange(Balance(whenAbsent), amount);
    if (!next) return false;
    Write(*next);
    return true;
}

// The sum is made in 64 bits before clamping: 2147483000 plus 1000 is held at 2147483647.
int CoinWallet::Bank(std::int64_t amount, int whenAbsent) {
    const int next = ClampToInt(static_cast<std::int64_t>(Balance(whenAbsent)) + amount);
    Write(next);
    return next;
}

void CoinWallet::Set(int balance) { Write(balance); }

void CoinWallet::Write(int balance) {
    if (ISavedStore* s = store()) {
        s->SetInt(keys::kCoins, balance);
    } else {
        held_ = balance;
        // Tells a held balance of 0 from one never written, which must still read as whenAbsent.
        hasHeld_ = true;
    }
    changed.Invoke(balance);
}

}  // namespace smk
