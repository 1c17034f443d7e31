// The renderer's matrices agree with the engine's transforms and cameras.
#include <gtest/gtest.h>

#include "desktop/Frustum.h"
#include "desktop/Matrix4.h"
#include "desktop/ViewInfo.h"
#include "desktop/WorldMatrix.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace smk {
namespace {

// Puts the same points through the renderer's matrices and through the engine's own transforms and
// cameras, and expects equal results. The checks run from the world matrix over the view to the
// full projection, each compared with the matching engine call, so a difference in axis direction,
// rotation order or scale shows up here. ViewInfo joins view and projection into viewProj, from
// which the frustum is made; Finish has to run after its fields are set or changed by hand.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Matrix4, WorldMatrixPlacesPointsLikeTheTransform) {
    Engine e(EngineOptions{1, false});
    GameObject* parent = e.CreateObject("Car");
    parent->transform().SetPosition({5, 1, -3});
    parent->transform().SetEulerAngles({10, 40, 5});
    parent->transform().SetLocalScale({2, 1, 0.5f});
    GameObject* child = e.CreateObject("Wheel", parent);
    child->transform().SetLocalPosition({1, 0, 2});
    // The quarter turn lays the child's x axis along the parent's y axis, so child x is scaled by
    // 1 and child y by 2; applying scale and turn in the wrong order would give other points.
    child->transform().SetLocalEulerAngles({0, 0, 90});
    const Matrix4 m = WorldMatrixOf(child->transform());
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-0.5f, 0.25f, 4)})
        ExpectNear(m.MultiplyPoint3x4(p), child->transform().TransformPoint(p));
}

TEST(Matrix4, InverseUndoesAndViewMatchesTheCameraFrame) {
    const Matrix4 m = Matrix4::TRS({3, -2, 7}, Quaternion::Euler(30, 60, 10), {1, 2, 3});
    // The uneven scale means the rotation part cannot simply be transposed to invert it.
    const Matrix4 id = m * m.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.at(r, c), r == c ? 1.f : 0.f, 1e-4f);
    Engine e(EngineOptions{1, false});
    auto* cam = e.CreateObject("Cam")->AddComponent<Camera>();
    cam->transform().SetPosition({4, 5, 6});
    cam->transform().SetEulerAngles({20, -30, 0});
    const Matrix4 view = Matrix4::View(cam->transform().position(), cam->transform().rotation());
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(10, 0, 20)}) ExpectNear(view.MultiplyPoint3x4(p), cam->WorldToCameraPoint(p));
}

TEST(Matrix4, ProjectionLandsWhereTheCameraSaysOnScreen) {
    Engine e(EngineOptions{1, false});
    RenderRegistry::Of(e).SetScreenSize(1280, 720);
    for (bool ortho : {false, true}) {
        auto* cam = e.CreateObject("Cam")->AddComponent<Camera>();
        cam->orthographic = ortho;
        cam->fieldOfView = 50;
        cam->transform().SetPosition({1, 2, 3});
        cam->transform().SetEulerAngles({15, 25, 0});
        const ViewInfo v = ViewInfo::FromCamera(*cam, cam->aspect());
        for (Vector3 p : {Vector3(3, 1, 20), Vector3(-2, 4, 12)}) {
            const Vector3 ndc = v.viewProj.MultiplyPoint(p);
            const Vector3 vp = cam->WorldToViewportPoint(p);
            // Clip coordinates run from -1 to 1 and viewport ones from 0 to 1, so an x of 0.5
            // becomes 0.75.
            EXPECT_NEAR((ndc.x + 1) * 0.5f, vp.x, 1e-4f) << (ortho ? "ortho" : "perspective");
            EXPECT_NEAR((ndc.y + 1) * 0.5f, vp.y, 1e-4f);
            EXPECT_GT(ndc.z, -1.f);
            EXPECT_LT(ndc.z, 1.f);
        }
    }
}

TEST(Frustum, KeepsWhatTheViewSeesAndDropsWhatLiesBehindOrBeyond) {
    ViewInfo v;
    v.position = Vector3::zero;
    v.aspect = 16.f / 9.f;
    v.farClip = 100.f;
    v.Finish();
    const Frustum f(v.viewProj);
    EXPECT_TRUE(f.Intersects(Bounds({0, 0, 10}, {1, 1, 1})));
    EXPECT_FALSE(f.Intersects(Bounds({0, 0, -10}, {1, 1, 1})));
    EXPECT_FALSE(f.Intersects(Bounds({0, 0, 150}, {1, 1, 1})));
    // 100 to the side at a depth of 10 lies about 84 degrees off the view axis.
    EXPECT_FALSE(f.Intersects(Bounds({100, 0, 10}, {1, 1, 1})));
    // The box's centre is at the eye, so testing the centre alone would drop it.
    EXPECT_TRUE(f.Intersects(Bounds({0, 0, 0}, {1000, 1, 1000}))) << "a ground plane round the camera";
}

TEST(Matrix4, MirroredViewsTurnThePictureUpsideDown) {
    ViewInfo v;
    v.Finish();
    ViewInfo m = v;
    m.mirrored = true;
    // The flag needs a new Finish to take effect, since the copied viewProj was worked out without
    // it.
    m.Finish();
    const Vector3 p(1, 2, 10);
    EXPECT_NEAR(m.viewProj.MultiplyPoint(p).y, -v.viewProj.MultiplyPoint(p).y, 1e-5f);
    EXPECT_NEAR(m.viewProj.MultiplyPoint(p).x, v.viewProj.MultiplyPoint(p).x, 1e-5f);
}

}  // namespace
}  // namespace smk
