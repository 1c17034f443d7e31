#pragma once
// A car's register of its paintable mesh renderers: the paint, the damage and the dirt code all
// reach the car's materials through this list. The renderers under the player's name tag are left
// out, so nothing written to the paint ever lands on the tag. It also hands the scene's reflection
// cube map to every listed material with a `_Cube`: a menu car once at the end of its first frame,
// a drive car when its styling asks (a second later) and at once on every weather change. It
// holds the car's two ground projectors, the neon glow and the blob shadow, which the livery
// switches between.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace smk {

class Material;
class MeshRenderer;
class NetworkView;
class Projector;
class WeatherManager;

class SetMaterialsCubemap : public Component {
public:
    // The child object that carries the player's name tag.
    static constexpr const char* kNameTagObjectName = "PlayerNickname";
    static constexpr const char* kCubeProperty = "_Cube";
    // A drive car's styling settles for this long before its reflection goes on.
    static constexpr double kDriveApplyDelay = 1.0;

    std::vector<Ref<MeshRenderer>> meshRenders;
    Ref<Projector> shadowProjector;
    Ref<Projector> neonProjector;
    Ref<NetworkView> view;
    bool IsMenu = false;

    void SetIsMenu(bool b) { IsMenu = b; }
    // The listed renderers that still exist.
    std::vector<MeshRenderer*> getMeshRenders() const;
    // Fills the list with every mesh renderer among the car's children whose parents hold no name
    // tag, in child order.
    void FindMeshrenders();
    // The network identity on the car's own object.
    void GetView();
    // The first projector among the car's children.
    void GetShadowProjector();
    // Starts the apply routine: at the end of the frame (and, for a drive car, a second later).
    void SetMaterialCubemap();
    // Writes the scene's current reflection into every `_Cube` of the listed materials.
    void SetMaterialsCubemapMobile();

    void Start() override;
    void OnDestroy() override;

private:
    Routine Apply();

    RoutineHandle apply_;
    Ref<WeatherManager> weather_;
    Event<>::Id weatherSub_ = 0;
};

// Every material of the car's listed renderers that has `property` (nothing without a register).
void ForEachMaterialWith(SetMaterialsCubemap* manager, const char* property, const std::function<void(Material&)>& write);

}  // namespace smk
