#pragma once
// Reinterprets the bytes of one trivially copyable value as another of the same size. The same as
// std::bit_cast, which the browser build's standard library does not have yet.
#include <cstring>
#include <type_traits>

namespace smk {

template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs two types of the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "BitCast copies bytes, so both types must be trivially copyable");
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace smk
