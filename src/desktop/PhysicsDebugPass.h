#pragma once
// The physics world drawn as lines over the scene (colliders outlined by what they are, contact
// points with their normals), for tuning the driving: the engine's physics hands its outlines to
// this sink, and the renderer draws them into the main camera's view when the setting is on.
#include <vector>

#include "desktop/ProgramLibrary.h"
#include "desktop/RendererSettings.h"
#include "desktop/ViewInfo.h"
#include "engine/physics/PhysicsDebugDraw.h"

namespace smk {

class Engine;

class PhysicsDebugPass : public IPhysicsDebugDraw {
public:
    PhysicsDebugPass(ProgramLibrary& programs, RenderStats& stats);
    ~PhysicsDebugPass() override;
    PhysicsDebugPass(const PhysicsDebugPass&) = delete;
    PhysicsDebugPass& operator=(const PhysicsDebugPass&) = delete;

    void DrawLine(const Vector3& from, const Vector3& to, const Color& color) override;
    // Collects the engine's physics world (if it has one) and draws it into the bound target.
    void Draw(Engine& engine, const ViewInfo& view);
    int lineCount() const { return static_cast<int>(vertices_.size() / (2 * kFloatsPerVertex)); }

private:
    // As the particle program reads them: position 3, uv 2, colour 4.
    static constexpr int kFloatsPerVertex = 9;
    ProgramLibrary& programs_;
    RenderStats& stats_;
    std::vector<float> vertices_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
};

}  // namespace smk
