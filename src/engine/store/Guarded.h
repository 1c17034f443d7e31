#pragma once
// A number the game holds in memory (coins, level points, mystery boxes) guarded against memory editors.
// The value is never in memory in the clear: three copies are each masked with their own random mask,
// and every write draws new masks. A read unmasks the copies; when they disagree the value was changed from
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
    void FlipBitsForTest(int copy, Bits bits) { masked_[copy % kCopies] ^= bits; }

private:
    void Store(Bits bits) const;
    Bits Unmask(int copy) const { return masked_[copy] ^ masks_[copy]; }

    std::string name_;
    Report report_;
    // Restoring after a detected change rewrites the copies from inside a const read.
    mutable Bits masks_[kCopies]{};
    mutable Bits masked_[kCopies]{};
    mutable int tamperEvents_ = 0;
};

using GuardedInt = Guarded<int>;
using GuardedFloat = Guarded<float>;

extern template class Guarded<int>;
extern template class Guarded<float>;

}  // namespace smk
