#pragma once
// The weather clock: whole minutes of play that wrap after an hour and survive scene loads and
// restarts. Each minute it stores the minute and the weather slot the minute falls in; the next
// driving scene to start takes that slot. It never changes the weather of a running scene.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace smk {

class ISavedStore;

class WeatherTimer : public Component {
public:
    static WeatherTimer* Instance;

    static constexpr double kMinuteSeconds = 60.0;
    static constexpr const char* kMinuteLogLine = "Weather time is one minute done";

    int time = 0;
    int maxTime = 60;

    // Raised once per minute of play, before the wrap; the review prompt counts its minutes here.
    Event<> reviewTimer;

    // Moves the clock on by `minutes`; a move that would reach the end starts the hour again at 0
    // (the excess is dropped, not carried over).
    void IncreaseTimeManually(int minutes);
    // The slot a minute falls in: ten minutes per weather.
    static int SlotForMinute(int minute);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Clock();
    void OneMinute();
    void Store();
    ISavedStore* store() const;
    bool duplicate_ = false;
};

}  // namespace smk
