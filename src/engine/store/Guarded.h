#pragma once
// A number the game holds in memory (coins, level points, mystery boxes) guarded against memory editors.
// The value is never in memory in the clear: three copies are each masked with their own random mask,
// and every write draws new masks. Masks and masked copies share one row of slots with decoys, placed
// anew at every write, so no mask sits at a fixed distance from the copy it masks. A read unmasks the copies; when they disagree the value was changed from
// outside, so it reverts to the last value the game wrote (the two copies that still agree), reports it,
// and counts it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"

namespace smk {

template <typename T>
class Guarded {
    static_assert(sizeof(T) == sizeof(std::uint32_t) || sizeof(T) == sizeof(std::uint64_t),
                  "Guarded holds 32-bit or 64-bit numbers");

public:
    // Receives one line per detected change; it never holds the value's masks.
    using Report = std::function<void(std::string_view)>;

    // Reports go to the log as warnings; the log must outlive the value (the engine's log does).
    Guarded(std::string name, Log& log, T initial = T{});
    Guarded(std::string name, Report report, T initial = T{});

    // Checked read: detects and reverts an outside change before returning the value.
    T Get() const;
    void Set(T value);
    Guarded& operator=(T value) {
        Set(value);
        return *this;
    }

    const std::string& Name() const { return name_; }
    int TamperEvents() const { return tamperEvents_; }

    // The unsigned number of the same size that the masks work on.
    using Bits = std::conditional_t<sizeof(T) == sizeof(std::uint32_t), std::uint32_t, std::uint64_t>;
    static constexpr int kCopies = 3;
    // What a memory editor does to one copy, for the guard's own tests: flips bits of its masked bytes.
    void FlipBitsForTest(int copy, Bits bits) { slots_[place_[kCopies + copy % kCopies]] ^= bits; }
    // Where mask i and masked copy i sit now, for the guard's own tests of the layout.
    int MaskSlotForTest(int copy) const { return place_[copy % kCopies]; }
    int CopySlotForTest(int copy) const { return place_[kCopies + copy % kCopies]; }
    static constexpr int kSlots = 2 * kCopies + 2;

private:
    void Store(Bits bits) const;
    Bits Unmask(int copy) const { return slots_[place_[kCopies + copy]] ^ slots_[place_[copy]]; }

    std::string name_;
    Report report_;
    // Restoring after a detected change rewrites the copies from inside a const read.
    // slots_[place_[i]] is mask i and slots_[place_[kCopies + i]] masked copy i; the other slots hold
    // random words that look the same.
    mutable Bits slots_[2 * kCopies + 2]{};
    mutable std::uint8_t place_[2 * kCopies]{};
    mutable int tamperEvents_ = 0;
};

using GuardedInt = Guarded<int>;
using GuardedFloat = Guarded<float>;

extern template class Guarded<int>;
extern template class Guarded<float>;

}  // namespace smk
