#pragma once
// The driving scene's manager for unit tests: says whether the drive is online and records what
// the player's car setup tells it.
#include "core/IDrivingSceneManager.h"
#include "engine/core/Component.h"

namespace smk::test {

class FakeSceneManager : public Component, public IDrivingSceneManager {
public:
    bool online = false;
    int selectedBehaviorIndex = -1;
    int gripIndex = -1;
    int gripCalls = 0;
    bool GetMultiplayerActive() const override { return online; }
    void SetSelectedBehaviorIndex(int i) override { selectedBehaviorIndex = i; }
    void SetGripIndex(int i) override {
        gripIndex = i;
        ++gripCalls;
    }
};

}  // namespace smk::test
