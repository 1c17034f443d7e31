/*
 * Gathers the physics world's outlines as line vertices and draws them in one call with the
 * particle program. Draw empties the list, passes this object to DrawPhysicsWorld as the sink
 * whose DrawLine appends to the list, and then uploads the result. The list is kept until the next
 * Draw, so lineCount() tells what the last one gathered.
 */
#include "desktop/PhysicsDebugPass.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace smk {

namespace {
// The particle program's soft puff is solid at the centre of its uv square: lines sit there.
constexpr float kSolidUv = 0.5f;
}  // namespace

PhysicsDebugPass::PhysicsDebugPass(ProgramLibrary& programs, RenderStats& stats) : programs_(programs), stats_(stats) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A vertex is 9 floats, 36 bytes: position at byte 0, uv at 12, colour at 20. DrawLine has to
    // append its values in this order.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

PhysicsDebugPass::~PhysicsDebugPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void PhysicsDebugPass::DrawLine(const Vector3& from, const Vector3& to, const Color& c) {
    // Two vertices, 18 floats, per line. The alpha is fixed at 1, whatever alpha the given colour
    // has.
    for (const Vector3& p : {from, to}) vertices_.insert(vertices_.end(), {p.x, p.y, p.z, kSolidUv, kSolidUv, c.r, c.g, c.b, 1.0f});
}

void PhysicsDebugPass::Draw(Engine& engine, const ViewInfo& view) {
    // Emptied before the world is looked up, so an engine without one leaves a count of 0 instead
    // of old lines.
    vertices_.clear();
    PhysicsWorld* world = engine.services().Get<PhysicsWorld>();
    if (!world) return;
    DrawPhysicsWorld(world->bullet(), *this, PhysicsDebugOptions{});
    if (vertices_.empty()) return;
    GlProgram& p = programs_.Particle();
    p.Use();
    p.Set("uViewProj", view.viewProj);
    // The program is shared with the particle pass and uniforms keep their values, so the fog mode
    // and additive flag set there would otherwise carry over.
    p.Set("uFogMode", 0);
    p.Set("uAdditive", 0);
    p.Set("_Color", Color::white);
    p.Set("_MainTex_Set", 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Nearer surfaces hide the lines, but the lines leave the depth unchanged for what is drawn
    // later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    ++stats_.drawCalls;
    // Depth clears obey this mask too, so it has to be switched back on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace smk
