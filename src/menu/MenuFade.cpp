/*
 * Two coroutines that move a black image's opacity and the listener volume in opposite directions,
 * frame by frame. At 0.8 per second a full fade takes about 1.25 s after its delay.
 */
#include "menu/MenuFade.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace smk::MenuFade {

namespace {
// A missing image is skipped, so the sound still fades and FadeOut still loads its scene.
void SetOpacity(const Ref<Image>& fade, float a) {
    if (Image* image = fade.Get()) image->color = Color(0.0f, 0.0f, 0.0f, Mathf::Clamp01(a));
}
void SetShown(const Ref<Image>& fade, bool shown) {
    if (Image* image = fade.Get()) image->gameObject().SetActive(shown);
}
}  // namespace

Routine FadeIn(Engine& engine, Ref<Image> fade) {
    SetShown(fade, true);
    AudioListener::SetVolume(engine, 0.0f);
    co_await WaitForSeconds(kFadeInDelaySeconds);
    float a = 1.0f;
    SetOpacity(fade, a);
    while (a > 0.0f) {
        a -= kFadeSpeed * engine.time().deltaTime();
        SetOpacity(fade, a);
        AudioListener::SetVolume(engine, 1.0f - a);
        co_await WaitForFrame();
    }
    // The last step can carry the opacity below 0 and the volume above 1, so the volume is then
    // set to exactly 1.
    SetShown(fade, false);
    AudioListener::SetVolume(engine, 1.0f);
}

Routine FadeOut(Engine& engine, Ref<Image> fade, int buildIndex) {
    co_await WaitForSeconds(kFadeOutDelaySeconds);
    SetShown(fade, true);
    float a = 0.0f;
    SetOpacity(fade, a);
    while (a < 1.0f) {
        a += kFadeSpeed * engine.time().deltaTime();
        SetOpacity(fade, a);
        AudioListener::SetVolume(engine, 1.0f - a);
        co_await WaitForFrame();
    }
    SetOpacity(fade, 1.0f);
    AudioListener::SetVolume(engine, 0.0f);
    // Requested only after the screen is black and silent.
    engine.scenes().LoadSceneAsync(buildIndex);
}

}  // namespace smk::MenuFade
