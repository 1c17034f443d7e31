#pragma once
// A car's register of its paintable mesh renderers: the paint, the damage and the dirt code all
// reach the car's materials through this list. The renderers under the player's name tag are left
// out, so nothing written to the paint ever lands on the tag.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class MeshRenderer;

class SetMaterialsCubemap : public Component {
public:
    // The child object that carries the player's name tag.
    static constexpr const char* kNameTagObjectName = "PlayerNickname";

    std::vector<Ref<MeshRenderer>> meshRenders;
    bool IsMenu = false;

    void SetIsMenu(bool b) { IsMenu = b; }
    // The listed renderers that still exist.
    std::vector<MeshRenderer*> getMeshRenders() const;
    // Fills the list with every mesh renderer among the car's children whose parents hold no name
    // tag, in child order.
    void FindMeshrenders();
};

}  // namespace smk
