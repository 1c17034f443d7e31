/*
 * Runs a saved minute counter in one coroutine: Clock loads the stored minute once, then each wait
 * ends in OneMinute, which advances the count, notifies, wraps and saves. IncreaseTimeManually
 * ends in the same Store, so a moved clock is saved at once. Awake has to run before Start, since
 * it sets the flag that keeps a duplicate from starting a second loop.
 */
#include "environment/WeatherTimer.h"

#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/store/ISavedStore.h"

namespace smk {

namespace keys = SavedStateKeys;

WeatherTimer* WeatherTimer::Instance = nullptr;

int WeatherTimer::SlotForMinute(int minute) { return keys::WeatherIndexForMinute(minute); }

ISavedStore* WeatherTimer::store() const { return engine().services().Get<ISavedStore>(); }

void WeatherTimer::Awake() {
    // The first clock of the run is the only one; a scene that brings another drops it.
    if (Instance && Instance != this) {
        duplicate_ = true;
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(&gameObject());
}

void WeatherTimer::Start() {
    if (duplicate_) return;
    StartRoutine(Clock());
}

// A duplicate leaves the pointer alone here, because it never became Instance.
void WeatherTimer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Routine WeatherTimer::Clock() {
    if (const ISavedStore* s = store()) time = s->GetInt(keys::kWeatherTime, keys::kWeatherTimeDefault);
    for (;;) {
        co_await WaitForSeconds(kMinuteSeconds);
        OneMinute();
    }
}

void WeatherTimer::OneMinute() {
    time += 1;
    // Listeners run before the wrap, so after minute 59 they see 60 while the store gets 0.
    reviewTimer.Invoke();
    if (time >= maxTime) time = 0;
    Store();
}

void WeatherTimer::IncreaseTimeManually(int minutes) {
    // With maxTime 60, 55 plus 4 gives 59, but 55 plus 5 or more gives 0.
    time = time + minutes < maxTime ? time + minutes : 0;
    Store();
}

void WeatherTimer::Store() {
    if (ISavedStore* s = store()) {
        s->SetInt(keys::kWeatherTime, time);
        s->SetInt(keys::kWeather, SlotForMinute(time));
    }
    engine().log().Info(kMinuteLogLine);
}

}  // namespace smk
