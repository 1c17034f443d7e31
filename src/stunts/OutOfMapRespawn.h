#pragma once
// On every car: once the player's own car has fallen below the map's respawn height it asks the
// scene to put it back on a spawn point (the scene ignores the request while a respawn runs, so a
// long fall gives one respawn). Other players' cars in a room never respawn the local player.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class NetworkView;

class OutOfMapRespawn : public Component {
public:
    float RespawnHeight = 0.0f;
    Ref<NetworkView> view;

    void Start() override;
    void Update() override;
};

}  // namespace smk
