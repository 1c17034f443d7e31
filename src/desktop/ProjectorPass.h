#pragma once
// Throws each projector's material onto the opaque surfaces it reaches (the car's blob shadow,
// its neon glow): every surface inside the projector's frustum whose layer it does not ignore is
// drawn once more with the projector's picture, on top of itself.
#include <vector>

#include "desktop/MaterialBinder.h"
#include "desktop/ProgramLibrary.h"
#include "desktop/SceneDrawer.h"

namespace smk {

class Projector;

class ProjectorPass {
public:
    ProjectorPass(ProgramLibrary& programs, MaterialBinder& binder, SceneDrawer& drawer)
        : programs_(programs), binder_(binder), drawer_(drawer) {}

    void Draw(const std::vector<Projector*>& projectors, const std::vector<DrawItem>& receivers, const ViewInfo& view,
              const FrameLighting& lighting);
    // The projector's own view-projection (it looks along its object's forward).
    static Matrix4 ProjectionOf(const Projector& projector);

private:
    ProgramLibrary& programs_;
    MaterialBinder& binder_;
    SceneDrawer& drawer_;
};

}  // namespace smk
