// Cameras: per-layer cull distances, projections and the main camera.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace smk {
namespace {

// Checks how far a layer is drawn, how points travel between world, viewport and screen, and which
// camera counts as the main one. Rig gives a test its own engine holding one tagged camera; the
// pointer is only borrowed and is valid as long as the engine keeps that object. Screen size and
// the camera list are reached through the RenderRegistry of the same engine, so a test sets the
// size there before it projects.
struct Rig {
    Engine engine{EngineOptions{1, false}};
    Camera* cam = nullptr;
    Rig() {
        GameObject* g = engine.CreateObject("Main Camera");
        g->SetTag(Camera::kMainCameraTag);
        cam = g->AddComponent<Camera>();
    }
};

TEST(Camera, PerLayerCullDistancesFallBackToTheFarClip) {
    Rig r;
    r.cam->farClipPlane = 1500.0f;
    for (int layer = 0; layer < Camera::kLayerCount; ++layer) {
        // Layers 12 to 31 keep 0, which stands for "no distance of its own" and makes the camera
        // use the far clip of 1500.
        float d = 0.0f;
        if (layer <= 5) d = 1000.0f;
        else if (layer == 6) d = 200.0f;
        else if (layer <= 11) d = 100.0f;
        r.cam->layerCullDistances[static_cast<size_t>(layer)] = d;
    }
    struct Case { int layer; float expected; };
    // The cases sit on both sides of each change of distance. Layers -1 and 32 lie outside the
    // table and must give the far clip instead of reading past it.
    for (Case c : {Case{0, 1000.0f}, Case{5, 1000.0f}, Case{6, 200.0f}, Case{7, 100.0f}, Case{11, 100.0f},
                   Case{12, 1500.0f}, Case{31, 1500.0f}, Case{-1, 1500.0f}, Case{32, 1500.0f}}) {
        EXPECT_FLOAT_EQ(r.cam->CullDistanceForLayer(c.layer), c.expected) << "layer " << c.layer;
    }
    r.cam->layerCullDistances[0] = 5000.0f;
    EXPECT_FLOAT_EQ(r.cam->CullDistanceForLayer(0), 1500.0f) << "nothing is drawn past the far clip";
    r.cam->gameObject().transform().SetPosition({0, 0, 0});
    // The point is 150 away: inside the 1500 that layer 12 falls back to, outside the 100 set for
    // layer 7.
    EXPECT_TRUE(r.cam->WithinCullDistance({0, 0, 150}, 12));
    EXPECT_FALSE(r.cam->WithinCullDistance({0, 0, 150}, 7));
    // Clears bit 12 alone, so the same point that passed above is now refused by the mask and not
    // by its distance.
    r.cam->cullingMask = ~(1u << 12);
    EXPECT_FALSE(r.cam->WithinCullDistance({0, 0, 150}, 12)) << "a layer left out of the mask is never drawn";
}

TEST(Camera, PointStraightAheadLandsAtTheScreenCentre) {
    Rig r;
    RenderRegistry::Of(r.engine).SetScreenSize(1920, 1080);
    struct Case { Vector3 position; Vector3 euler; float fov; bool ortho; };
    for (Case c : {Case{{0, 0, 0}, {0, 0, 0}, 60.0f, false}, Case{{10, 5, -3}, {20, 135, 0}, 30.0f, false},
                   Case{{-4, 50, 8}, {90, 0, 0}, 90.0f, false}, Case{{1, 2, 3}, {0, 45, 0}, 60.0f, true}}) {
        Transform& t = r.cam->gameObject().transform();
        t.SetPosition(c.position);
        t.SetEulerAngles(c.euler);
        r.cam->fieldOfView = c.fov;
        r.cam->orthographic = c.ortho;
        // Whatever the pose, field of view or projection, a point along the forward axis must land
        // at half of 1920 by 1080, with the 25 units travelled as its depth.
        const Vector3 ahead = c.position + t.forward() * 25.0f;
        const Vector3 screen = r.cam->WorldToScreenPoint(ahead);
        EXPECT_NEAR(screen.x, 960.0f, 1e-2f);
        EXPECT_NEAR(screen.y, 540.0f, 1e-2f);
        EXPECT_NEAR(screen.z, 25.0f, 1e-3f);
        // Goes from screen to world and back with an off-centre pixel, so the two conversions must
        // be exact inverses; z carries the depth of 12 both ways.
        const Vector3 back = r.cam->ScreenToWorldPoint({200, 900, 12});
        const Vector3 again = r.cam->WorldToScreenPoint(back);
        EXPECT_NEAR(again.x, 200.0f, 1e-2f);
        EXPECT_NEAR(again.y, 900.0f, 1e-2f);
        EXPECT_NEAR(again.z, 12.0f, 1e-3f);
    }
}

TEST(Camera, EdgesOfTheViewMapToTheEdgesOfTheScreen) {
    Rig r;
    RenderRegistry::Of(r.engine).SetScreenSize(800, 400);
    r.cam->fieldOfView = 90.0f;  // at depth d the view reaches d up and 2d to the right (aspect 2)
    // Half of 90 degrees has a tangent of 1, so at depth 10 the view reaches 10 up and 20
    // sideways. This point is thus the top right corner, and y = 400 there shows that screen y
    // grows upwards.
    const Vector3 topRight = r.cam->WorldToScreenPoint({20, 10, 10});
    EXPECT_NEAR(topRight.x, 800.0f, 1e-2f);
    EXPECT_NEAR(topRight.y, 400.0f, 1e-2f);
    // Viewport values run from 0 to 1: the left edge gives x = 0, and eye height gives y = 0.5.
    const Vector3 left = r.cam->WorldToViewportPoint({-20, 0, 10});
    EXPECT_NEAR(left.x, 0.0f, 1e-5f);
    EXPECT_NEAR(left.y, 0.5f, 1e-5f);
    EXPECT_LT(r.cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "points behind the camera have negative depth";
    // With a target texture the size comes from the texture, not the screen, so the aspect drops
    // from 2 to 1.
    r.cam->targetTexture = std::make_shared<Texture>("MiniMap", 256, 256);
    EXPECT_EQ(r.cam->pixelWidth(), 256);
    EXPECT_FLOAT_EQ(r.cam->aspect(), 1.0f);
}

TEST(Camera, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Rig r;
    auto& reg = RenderRegistry::Of(r.engine);
    GameObject* mapObj = r.engine.CreateObject("MiniMapCamera");
    auto* map = mapObj->AddComponent<Camera>();
    // A lower depth is drawn earlier, which puts this camera first in the list although it was
    // created second.
    map->depth = -1.0f;
    EXPECT_EQ(Camera::Main(r.engine), r.cam);
    ASSERT_EQ(reg.cameras().size(), 2u);
    EXPECT_EQ(reg.cameras().front(), map) << "cameras come in draw order";
    // The remaining enabled camera has no main tag yet, so there is no main camera rather than a
    // substitute.
    r.cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(r.engine), nullptr);
    mapObj->SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(r.engine), map);
    // The first camera is still switched off, so destroying the tagged one leaves none to find.
    r.engine.DestroyImmediate(mapObj);
    EXPECT_EQ(Camera::Main(r.engine), nullptr);
}

}  // namespace
}  // namespace smk
