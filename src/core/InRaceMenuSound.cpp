/*
 * Plays a menu clip chosen by its index.
 */
#include "core/InRaceMenuSound.h"

#include "engine/audio/AudioSource.h"

namespace smk {

void InRaceMenuSound::PlaySound(int i) {
    AudioSource* source = Source.Get();
    // An empty slot in the list is silent too, like a missing source.
    if (!source || i < 0 || i >= static_cast<int>(Clips.size()) || !Clips[static_cast<size_t>(i)]) return;
    source->SetVolume(kVolume);
    source->PlayOneShot(Clips[static_cast<size_t>(i)]);
}

}  // namespace smk
