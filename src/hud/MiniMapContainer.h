#pragma once
// Shows the mini-map's objects when the drive starts (they are authored hidden, out of the menu's way).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class GameObject;

class MiniMapContainer : public Component {
public:
    std::vector<Ref<GameObject>> MiniMapObjects;
    void Start() override;
};

}  // namespace smk
