#include "stunts/NearMissTraffic.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace smk::NearMissTraffic {

// The map's AI traffic is not part of this build yet: until its drive component is, nothing the
// rays meet counts as an AI car, so passes whoosh and never pay.
Passed Classify(GameObject&) { return {}; }

void CallPolice(Engine&, const Passed&, GameObject&) {}

}  // namespace smk::NearMissTraffic
