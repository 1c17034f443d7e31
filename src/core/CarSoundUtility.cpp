/*
 * Replaces the sound components' clips outright instead of adding to them, so an empty list here
 * leaves them with none.
 */
#include "core/CarSoundUtility.h"

#include "core/OverrideCarFlameSound.h"
#include "core/OverrideCarTurboSound.h"
#include "engine/core/GameObject.h"

namespace smk {

void CarSoundUtility::SetupAudio() {
    if (auto* flame = GetComponent<OverrideCarFlameSound>()) flame->exhaustFlameClips = flames;
    if (auto* turbo = GetComponent<OverrideCarTurboSound>()) {
        turbo->turboClip = turboWhistle;
        turbo->blowoutClip = turbos;
    }
}

}  // namespace smk
