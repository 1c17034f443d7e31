/*
 * Finds the prop through the touched collider's parents and breaks it.
 */
#include "stunts/FractureObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "stunts/FracturableObject.h"

namespace smk {

void FractureObject::OnTriggerEnter(Collider& other) {
    FracturableObject* prop = other.gameObject().GetComponentInParent<FracturableObject>();
    if (!prop || !prop->gameObject().activeInHierarchy()) return;
    const Vector3 at = transform().position();
    // A world position, not a direction: Shatter subtracts the prop's position from it.
    prop->Fracture(at, at, &gameObject());
}

}  // namespace smk
