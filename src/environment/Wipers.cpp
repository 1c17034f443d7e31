#include "environment/Wipers.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "environment/WeatherManager.h"

namespace smk {

void Wipers::Start() {
    // The weather is read once, when the car starts.
    const WeatherManager* w = WeatherManager::Instance;
    if (!w || w->weatherIndex != WeatherManager::kRainSlot) return;
    if (AudioSource* s = Source.Get()) s->Play();
    for (auto& a : Animators)
        if (Animator* anim = a.Get()) anim->SetEnabled(true);
    running_ = true;
}

}  // namespace smk
