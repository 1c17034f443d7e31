#pragma once
// A weak handle to a component through one of the interfaces it implements: reads as null once
// the component is destroyed, like a Ref, so a car can keep the hooks it found when it started.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    explicit InterfaceRef(I* target) : target_(target), component_(dynamic_cast<Component*>(target)) {}

    I* Get() const { return component_ ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    I* target_ = nullptr;
    Ref<Component> component_;
};

}  // namespace smk
