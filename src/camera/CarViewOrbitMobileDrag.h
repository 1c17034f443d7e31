#pragma once
// The orbit screen's swipe surface: every drag over it turns the car orbit view.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace smk {

class CarViewOrbit;

class CarViewOrbitMobileDrag : public Component, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Ref<CarViewOrbit> orbit;

    // The camera turns from the first movement of the finger, without the tap threshold.
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
};

}  // namespace smk
