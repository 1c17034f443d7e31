/*
 * Forwards calls to the owning object and its engine, so everything here except SetEnabled needs a
 * component already bound to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace smk {

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Unbound, only the flag changes. Once bound, the engine weighs it against the object's active
    // state and may run OnEnable or OnDisable before this returns.
    if (gameObject_ && !life_.destroyed) gameObject_->engine().ComponentEnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return engine().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { engine().routines().Stop(handle); }
void Component::StopAllRoutines() { engine().routines().StopAll(this); }

}  // namespace smk
