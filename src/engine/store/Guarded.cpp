#include "engine/store/Guarded.h"

#include <sodium.h>

#include <utility>
#include <sstream>
#include <utility>

#include "engine/math/BitCast.h"

namespace smk {

namespace {
template <typename T>
std::string Describe(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

template <typename T>
Guarded<T>::Guarded(std::string name, Log& log, T initial)
    : Guarded(std::move(name), [&log](std::string_view line) { log.Warning(line); }, initial) {}

template <typename T>
Guarded<T>::Guarded(std::string name, Report report, T initial) : name_(std::move(name)), report_(std::move(report)) {
    // sodium_init is safe to call any number of times; it makes randombytes_buf ready.
    if (sodium_init() < 0 && report_) report_("Guarded values could not start the random source");
    Set(initial);
}

template <typename T>
void Guarded<T>::Store(Bits bits) const {
    // A fresh random order of the slots (Fisher-Yates); the first 2 * kCopies of it are used.
    std::uint8_t order[kSlots];
    for (int i = 0; i < kSlots; ++i) order[i] = static_cast<std::uint8_t>(i);
    for (int i = kSlots - 1; i > 0; --i) {
        const auto j = static_cast<int>(randombytes_uniform(static_cast<std::uint32_t>(i + 1)));
        std::swap(order[i], order[j]);
    }
    randombytes_buf(slots_, sizeof(slots_));
    for (int i = 0; i < 2 * kCopies; ++i) place_[i] = order[i];
    for (int i = 0; i < kCopies; ++i) slots_[place_[kCopies + i]] = bits ^ slots_[place_[i]];
}

template <typename T>
void Guarded<T>::Set(T value) {
    Store(BitCast<Bits>(value));
}

template <typename T>
T Guarded<T>::Get() const {
    Bits a = Unmask(0);
    Bits b = Unmask(1);
    Bits c = Unmask(2);
    if (a == b && b == c) return BitCast<T>(a);
    // Two copies that agree hold what the game wrote; an editor changes one place at a time. With no two
    // in agreement nothing is known, and the first copy stands.
    Bits kept = (b == c) ? b : a;
    ++tamperEvents_;
    Store(kept);
    T restored = BitCast<T>(kept);
    if (report_) report_("Guarded value " + name_ + " was changed outside the game; restored " + Describe(restored));
    return restored;
}

template class Guarded<int>;
template class Guarded<float>;

}  // namespace smk
