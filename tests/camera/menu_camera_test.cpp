// The menu camera: poses per menu state approached by a fixed fraction each physics step, and the
// car orbit view turned by swipes.
#include <gtest/gtest.h>

#include "camera/CarViewOrbit.h"
#include "camera/CarViewOrbitMobileDrag.h"
#include "camera/MenuCameraPositions.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/resources/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace smk {
namespace {

using States = MenuCameraPositions::States;
constexpr double kFixed = 0.02;  // one frame is one physics step
constexpr double kFrame = 1.0 / 60.0;

// A camera, one pose for each state and a sound source, all wired to MenuCameraPositions. The
// fraction covered per step is a parameter because the tests need slow, instant and refused moves.
struct PoseScene {
    Engine engine{EngineOptions{5, false}};
    GameObject* cam = nullptr;
    MenuCameraPositions* poses = nullptr;
    AudioSource* source = nullptr;

    explicit PoseScene(float lerpTime) {
        Engine::BuildScope scope(engine);
        GameObject* host = engine.CreateObject("MenuCameraPositions");
        poses = host->AddComponent<MenuCameraPositions>();
        poses->LerpTime = lerpTime;
        cam = engine.CreateObject("MenuCamera");
        // Lies on none of the poses, so each state set by a test gives the camera some way to go.
        cam->transform().SetPosition({0.0f, 1.0f, -10.0f});
        poses->MainCamera = cam;
        for (int s = 0; s < MenuCameraPositions::kStateCount; ++s) {
            GameObject* pose = engine.CreateObject("Pose" + std::to_string(s));
            // Each pose has its own place and heading: state 0 is at x = 10 with yaw 0, state 2 at
            // x = 30 with yaw 40. A camera that ends up at the wrong pose is therefore noticed.
            pose->transform().SetPositionAndRotation({10.0f * static_cast<float>(s + 1), 2.0f, 0.0f},
                                                     Quaternion::Euler(10.0f, 20.0f * static_cast<float>(s), 0.0f));
            poses->Positions.emplace_back(pose);
        }
        source = host->AddComponent<AudioSource>();
        source->playOnAwake = false;
        poses->Source = source;
        // Much longer than the few steps between the checks of oneShotCount, so no sound ends
        // before it is counted.
        poses->Clips = {std::make_shared<AudioClip>("SwooshA", 30.0), std::make_shared<AudioClip>("SwooshB", 30.0)};
    }
    void FixedSteps(int n) { engine.Step(n, kFixed); }
    Transform& pose(int s) { return poses->Positions[static_cast<size_t>(s)]->transform(); }
};

TEST(MenuCameraPositions, EachPhysicsStepCoversLerpTimeOfTheRemainingWay) {
    PoseScene s(0.1f);
    s.poses->SetState(States::Credits);
    Vector3 expected = s.cam->transform().position();
    Quaternion expectedRot = s.cam->transform().rotation();
    for (int step = 0; step < 3; ++step) {
        const Vector3 target = s.pose(States::Credits).position();
        // Repeats the camera's own rule: each step starts from the last result, not from the first
        // position. With 0.1 a step leaves 0.9 of the way, so after three steps 0.729 of it
        // remains.
        expected = expected + (target - expected) * 0.1f;
        expectedRot = Quaternion::Lerp(expectedRot, s.pose(States::Credits).rotation(), 0.1f);
        s.FixedSteps(1);
        const Vector3 at = s.cam->transform().position();
        EXPECT_NEAR(at.x, expected.x, 1e-4f) << step;
        EXPECT_NEAR(at.y, expected.y, 1e-4f);
        EXPECT_NEAR(at.z, expected.z, 1e-4f);
        EXPECT_LT(Quaternion::Angle(s.cam->transform().rotation(), expectedRot), 0.01f);
    }
    // It never overshoots: the distance only shrinks.
    float last = Vector3::Distance(s.cam->transform().position(), s.pose(States::Credits).position());
    // LE and not LT, because the steps become so small near the pose that float positions may stop
    // changing.
    for (int step = 0; step < 50; ++step) {
        s.FixedSteps(1);
        const float now = Vector3::Distance(s.cam->transform().position(), s.pose(States::Credits).position());
        EXPECT_LE(now, last);
        last = now;
    }
}

TEST(MenuCameraPositions, ALerpTimeOfOneOrMoreJumpsAndNoneOrLessStays) {
    struct Case {
        float lerpTime;
        bool jumps;
    };
    // The fraction is held between 0 and 1. A value of 3 lands on the pose instead of shooting
    // past it, and -1 doesn't move the camera away from it. The comparison is exact, so a jump
    // must end precisely on the pose.
    for (Case c : {Case{1.0f, true}, Case{3.0f, true}, Case{0.0f, false}, Case{-1.0f, false}}) {
        PoseScene s(c.lerpTime);
        const Vector3 start = s.cam->transform().position();
        s.poses->SetState(States::Leaderboard);
        s.FixedSteps(1);
        const Vector3 target = s.pose(States::Leaderboard).position();
        EXPECT_EQ(s.cam->transform().position(), c.jumps ? target : start) << c.lerpTime;
    }
}

TEST(MenuCameraPositions, TheSameStateAgainReplaysASoundAndDoesNotMove) {
    // With a fraction of 1 the camera is already at the pose after one step, so any later movement
    // would come from setting the state again.
    PoseScene s(1.0f);
    s.poses->SetState(States::CarSelection);
    s.FixedSteps(1);
    const Vector3 at = s.cam->transform().position();
    EXPECT_EQ(s.source->oneShotCount(), 1);
    s.poses->SetState(States::CarSelection);
    EXPECT_EQ(s.source->oneShotCount(), 2);
    s.FixedSteps(3);
    EXPECT_EQ(s.cam->transform().position(), at);
}

TEST(MenuCameraPositions, AStateWithoutAPoseUsesTheMainMenuPose) {
    PoseScene s(1.0f);
    // Leaves indices 0 to 3, so the state set below points past the end of the list. The value 42
    // belongs to no state at all and must take the same way back to the main menu pose.
    s.poses->Positions.resize(4);  // poses only up to CarSelection
    s.poses->SetState(States::MisteryBox);
    s.FixedSteps(1);
    EXPECT_EQ(s.cam->transform().position(), s.pose(States::MainMenu).position());
    s.poses->SetState(static_cast<States>(42));
    EXPECT_EQ(s.poses->TargetPose(), s.poses->Positions[States::MainMenu].Get());
}

TEST(MenuCameraPositions, APausedCameraStaysWhereItIs) {
    PoseScene s(0.5f);
    s.poses->SetState(States::Review);
    // The state is set before the component is switched off, so there is a pose waiting, and
    // standing still is due to the pause alone.
    s.poses->SetEnabled(false);
    const Vector3 start = s.cam->transform().position();
    s.FixedSteps(5);
    EXPECT_EQ(s.cam->transform().position(), start);
}

// The car selection screen with its orbit view, the pose camera and the car's pivot.
struct OrbitScene : PoseScene {
    CarViewOrbit* orbit = nullptr;
    GameObject* select = nullptr;
    GameObject* around = nullptr;
    GameObject* surface = nullptr;

    // The base constructor has finished by now, so the engine, the camera and the poses exist, and
    // this scope covers only the orbit view's objects.
    OrbitScene() : PoseScene(0.1f) {
        Engine::BuildScope scope(engine);
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        orbit = engine.CreateObject("CarViewOrbit")->AddComponent<CarViewOrbit>();
        select = engine.CreateObject("carSelectionMenu", canvas);
        RectTransform::Of(*select).Stretch();
        orbit->group = select->AddComponent<CanvasGroup>();
        around = engine.CreateObject("carOrbitMenu", canvas);
        RectTransform::Of(*around).Stretch();
        orbit->orbitGroup = around->AddComponent<CanvasGroup>();
        surface = engine.CreateObject("CarViewOrbitMobileDrag", around);
        RectTransform::Of(*surface).Stretch();
        // Invisible, but stretched over the whole orbit screen, so a pointer that goes down at the
        // centre lands on the drag surface.
        surface->AddComponent<Image>()->color = Color::clear;
        surface->AddComponent<CarViewOrbitMobileDrag>()->orbit = orbit;
        // The orbit screen starts hidden; StartFadeIn has to switch it on.
        around->SetActive(false);
        orbit->carSelectionMenu = select;
        orbit->carOrbitMenu = around;
        orbit->menuCameraPositions = poses;
        orbit->orbitCameraPivot = engine.CreateObject("orbitCameraPivot");
        // The same object that MenuCameraPositions moves. Two components thus act on one camera,
        // which is why the pose camera has to pause while the orbit view holds it.
        orbit->cameraPivot = cam;
    }
    void Seconds(double s) { engine.StepSeconds(s, kFrame); }
    // The fade takes one second, so after 1.1 s the orbit view is active and accepts swipes. The
    // scene must have stepped once before, as each test does.
    void Enter() {
        orbit->StartFadeIn();
        Seconds(1.1);
    }
    // A swipe across the orbit screen of `pixels` to the right (negative: left), in small moves.
    void Swipe(float pixels) {
        // Starts at the centre and sends 40 equal moves, so 400 pixels arrive as 10 at a time. No
        // frame passes in between, so orbitX changes through the pointer events alone and the
        // smoothed angle doesn't follow until the next step.
        EventSystem& ev = EventSystem::Of(engine);
        Vector2 at = ev.screenSize() * 0.5f;
        ev.PointerDown(0, at);
        constexpr int kMoves = 40;
        for (int i = 0; i < kMoves; ++i) {
            at.x += pixels / kMoves;
            ev.PointerMove(0, at);
        }
        ev.PointerUp(0, at);
    }
};

TEST(CarViewOrbit, EnteringFadesTheScreensAndHangsTheCameraOnThePivot) {
    OrbitScene s;
    s.engine.Step(1, kFrame);
    s.orbit->StartFadeIn();
    EXPECT_TRUE(s.around->activeSelf());
    s.Seconds(0.5);
    EXPECT_FALSE(s.orbit->activated);
    EXPECT_NEAR(s.orbit->group->alpha, 0.5f, 0.05f);
    // The two screens are blended against each other: at every moment their alphas add up to 1.
    EXPECT_NEAR(s.orbit->orbitGroup->alpha, 1.0f - s.orbit->group->alpha, 1e-6f);
    s.Seconds(0.6);
    EXPECT_TRUE(s.orbit->activated);
    EXPECT_FLOAT_EQ(s.orbit->group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(s.orbit->orbitGroup->alpha, 1.0f);
    // Once faded out, the selection screen is switched off entirely, not just left transparent.
    EXPECT_FALSE(s.select->activeSelf());
    EXPECT_FALSE(s.poses->enabled()) << "the pose camera pauses";
    EXPECT_EQ(s.cam->parent(), s.orbit->orbitCameraPivot.Get());
}

TEST(CarViewOrbit, SwipesAreClampedAtFiftyAndMinusOneHundredTwenty) {
    struct Case {
        float pixels;
        float yaw;
    };
    // Ten pixels turn the view by one degree. 300 pixels give 30, while 2000 would give 200 and
    // stop at the upper limit of 50; to the left, -2000 would give -200 and stops at -120.
    for (Case c : {Case{2000.0f, CarViewOrbit::kMaxOrbitX}, Case{-2000.0f, CarViewOrbit::kMinOrbitX},
                   Case{300.0f, 30.0f}, Case{-400.0f, -40.0f}}) {
        OrbitScene s;
        s.engine.Step(1, kFrame);
        s.Enter();
        s.Swipe(c.pixels);
        EXPECT_NEAR(s.orbit->orbitX, c.yaw, 1e-3f) << c.pixels;
    }
}

TEST(CarViewOrbit, ThePivotFollowsTheSwipeSmoothly) {
    OrbitScene s;
    s.engine.Step(1, kFrame);
    s.Enter();
    s.Swipe(400.0f);
    // A single frame must move the smoothed angle off zero without reaching the target of 40,
    // which rules out both a jump and a standstill.
    s.engine.Step(1, kFrame);
    const float first = s.orbit->orbitX_Smoothed;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, s.orbit->orbitX);
    s.Seconds(8.0);
    EXPECT_NEAR(s.orbit->orbitX_Smoothed, s.orbit->orbitX, 0.05f);
    // The swipe goes to the right, so the yaw is positive and the pivot's Euler angle can be
    // compared with it directly.
    const float yaw = s.orbit->orbitCameraPivot->transform().eulerAngles().y;
    EXPECT_NEAR(yaw, s.orbit->orbitX_Smoothed, 0.05f);
}

TEST(CarViewOrbit, LeavingRestoresTheScreenAndTheNextVisitStartsStraight) {
    OrbitScene s;
    s.engine.Step(1, kFrame);
    s.Enter();
    s.Swipe(-800.0f);
    s.Seconds(1.0);
    // Makes sure that the view really is turned; otherwise the checks for zero further down would
    // prove nothing.
    ASSERT_NE(s.orbit->orbitX_Smoothed, 0.0f);
    // Some effects come at once: the view is off, the selection screen is back and the pose camera
    // runs again. Others wait for the end of the fade, such as hiding the orbit screen, releasing
    // the camera from the pivot and resetting the angles.
    s.orbit->BackToCarMenu();
    EXPECT_FALSE(s.orbit->activated);
    EXPECT_TRUE(s.select->activeSelf());
    EXPECT_TRUE(s.poses->enabled());
    s.Seconds(1.1);
    EXPECT_FALSE(s.around->activeSelf());
    EXPECT_FLOAT_EQ(s.orbit->group->alpha, 1.0f);
    EXPECT_EQ(s.cam->parent(), nullptr);
    EXPECT_EQ(s.orbit->orbitX, 0.0f);
    EXPECT_EQ(s.orbit->orbitX_Smoothed, 0.0f);
    EXPECT_EQ(s.orbit->orbitCameraPivot->transform().rotation(), Quaternion::identity);
    // The second visit has no swipe, so any angle found here would be left over from the first.
    s.Enter();
    EXPECT_TRUE(s.orbit->activated);
    EXPECT_EQ(s.orbit->orbitX_Smoothed, 0.0f);
}

TEST(CarViewOrbit, EnteringWhileOnAndLeavingWhileOffDoNothing) {
    OrbitScene s;
    s.engine.Step(1, kFrame);
    // Leaving before ever entering must not start a fade or touch the pose camera.
    s.orbit->BackToCarMenu();
    EXPECT_FALSE(s.around->activeSelf());
    EXPECT_TRUE(s.poses->enabled());
    s.Enter();
    s.Swipe(200.0f);
    // If this began a new entry, the selection screen's alpha would return towards 1 or the angle
    // would be lost. Instead the alpha stays 0 and the 20 degrees from the 200-pixel swipe are
    // kept.
    s.orbit->StartFadeIn();
    EXPECT_FLOAT_EQ(s.orbit->group->alpha, 0.0f) << "no second fade starts";
    EXPECT_TRUE(s.orbit->activated);
    EXPECT_NEAR(s.orbit->orbitX, 20.0f, 1e-3f);
}

}  // namespace
}  // namespace smk
