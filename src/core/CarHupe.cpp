/*
 * Sounds the horn through its source, and stays silent without one.
 */
#include "core/CarHupe.h"

#include "engine/audio/AudioSource.h"

namespace smk {

void CarHupe::PlayCarHupe() {
    if (AudioSource* s = HupeSource.Get()) s->Play();
}

}  // namespace smk
