/*
 * Passes each drag event on to the referenced orbit view, and drops it while that reference is
 * empty.
 */
#include "camera/CarViewOrbitMobileDrag.h"

#include "camera/CarViewOrbit.h"

namespace smk {

void CarViewOrbitMobileDrag::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void CarViewOrbitMobileDrag::OnDrag(PointerEventData& data) {
    if (CarViewOrbit* o = orbit.Get()) o->OnMobileDrag(data);
}

}  // namespace smk
