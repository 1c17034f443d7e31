#pragma once
// A set of layers as a bit mask (bit n is layer n), the way scene values name "what a ray may hit".
#include <cstdint>

namespace smk {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    constexpr LayerMask() = default;
    // Masks are usually written as numbers in scene data, so a plain number converts.
    constexpr LayerMask(uint32_t bits) : value_(bits) {}

    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    // Out-of-range layers give the empty mask.
    static constexpr LayerMask FromLayer(int layer) {
        return (layer >= 0 && layer < kLayerCount) ? LayerMask(1u << static_cast<unsigned>(layer)) : Nothing();
    }

    constexpr uint32_t value() const { return value_; }
    constexpr bool Contains(int layer) const { return (value_ & FromLayer(layer).value_) != 0u; }
    constexpr bool IsEmpty() const { return value_ == 0u; }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.value_ | b.value_); }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask(a.value_ & b.value_); }
    friend constexpr LayerMask operator~(LayerMask a) { return LayerMask(~a.value_); }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value_ == b.value_; }

private:
    uint32_t value_ = 0;
};

}  // namespace smk
