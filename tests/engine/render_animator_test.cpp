// Animators play named states, keep parameters, and run the inverse-kinematics pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"

namespace smk {
namespace {

// Drives animators through a real engine in steps of a tenth of a second, so the expected times
// follow from counting frames. BoxController supplies the states and the one declared parameter,
// and a test attaches it to a new object before stepping. The last test puts HandOnWheel beside
// the animator: the pass calls the handler, which writes its goals back into that same animator,
// where the test reads them.
constexpr double kFrame = 0.1;

// Idle loops over one second. The opening runs once for two seconds and then hands over to the
// state named in its last field. Opened has length zero and names no successor, so it stays
// current.
std::shared_ptr<AnimatorController> BoxController() {
    auto c = std::make_shared<AnimatorController>("MisteryBox");
    c->AddState(0, {"Idle", 1.0f, true});
    c->AddState(0, {"OpeningMisteryBox", 2.0f, false, "Opened"});
    c->AddState(0, {"Opened", 0.0f, false});
    c->AddParameter({"Steer", AnimatorParameterType::Float, 0.25f});
    return c;
}

TEST(Animator, PlaysANamedStateAndItsTimeAdvancesWithItsLength) {
    Engine engine{EngineOptions{1, false}};
    auto* anim = engine.CreateObject("Box")->AddComponent<Animator>(BoxController());
    EXPECT_EQ(anim->currentStateName(), "Idle");
    ASSERT_TRUE(anim->Play("OpeningMisteryBox"));
    engine.Step(10, kFrame);
    AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("OpeningMisteryBox"));
    // Ten frames of 0.1 s make one second out of a length of two, hence 0.5.
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    // At double speed five frames count as one second, which carries the opening from 0.5 to 1.0
    // and so on to its follow-up state.
    anim->speed = 2.0f;
    engine.Step(5, kFrame);
    EXPECT_EQ(anim->currentStateName(), "Opened") << "the opening ends in the open pose";
    // An unknown name gives false and a log entry, and the current state is left as it was.
    EXPECT_FALSE(anim->Play("NoSuchState"));
    EXPECT_EQ(anim->currentStateName(), "Opened");
    EXPECT_TRUE(engine.log().Contains("NoSuchState"));
}

TEST(Animator, PlayKeepsTheTimeOfTheCurrentStateUnlessGivenOne) {
    Engine engine{EngineOptions{1, false}};
    auto* anim = engine.CreateObject("Figure")->AddComponent<Animator>(BoxController());
    engine.Step(3, kFrame);
    // Replaying the current state without a time is no restart: three frames of a one-second state
    // stay at 0.3. Only the explicit 0.0f below rewinds it.
    anim->Play("Idle");
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.3f, 1e-5f);
    anim->Play("Idle", 0, 0.0f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    // Looping does not wrap the value: 15 frames over a one-second length read 1.5, one full pass
    // and a half.
    engine.Step(15, kFrame);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 1.5f, 1e-5f) << "a loop counts play-throughs";
}

TEST(Animator, ParametersKeepTheirValuesPerAnimator) {
    Engine engine{EngineOptions{1, false}};
    // Both animators use the same controller object, so a value written into the controller
    // instead of the animator would show up in b.
    auto shared = BoxController();
    auto* a = engine.CreateObject("A")->AddComponent<Animator>(shared);
    auto* b = engine.CreateObject("B")->AddComponent<Animator>(shared);
    EXPECT_FLOAT_EQ(a->GetFloat("Steer"), 0.25f) << "declared default";
    struct Case { const char* name; float value; };
    // Speed is not declared by the controller, yet it can be set and read back. The closing zero
    // shows that a stored 0 is not mistaken for "unset", which would read 0.25.
    for (Case c : {Case{"Steer", -0.8f}, Case{"Speed", 120.0f}, Case{"Steer", 0.0f}}) {
        a->SetFloat(c.name, c.value);
        EXPECT_FLOAT_EQ(a->GetFloat(c.name), c.value);
    }
    EXPECT_FLOAT_EQ(b->GetFloat("Steer"), 0.25f);
    // A parameter neither declared nor set on this animator reads as zero.
    EXPECT_FLOAT_EQ(b->GetFloat("Speed"), 0.0f);
    a->SetBool("Reverse", true);
    a->SetInteger("Gear", 3);
    a->SetTrigger("Shift");
    EXPECT_TRUE(a->GetBool("Reverse"));
    EXPECT_EQ(a->GetInteger("Gear"), 3);
    // A trigger is read through GetBool and holds until ResetTrigger clears it, as no frame runs
    // in between.
    EXPECT_TRUE(a->GetBool("Shift"));
    a->ResetTrigger("Shift");
    EXPECT_FALSE(a->GetBool("Shift"));
    a->SetEnabled(false);
    EXPECT_FLOAT_EQ(a->GetFloat("Steer"), 0.25f) << "switching off goes back to the defaults";
}

// Puts the right hand on a grip point on every IK pass, as a seated driver does.
class HandOnWheel : public Component, public IAnimatorIK {
public:
    // Stores a reference, so the caller's vector must outlive this component.
    explicit HandOnWheel(std::vector<int>& calls) : calls_(calls) {}
    void OnAnimatorIK(int layer) override {
        calls_.push_back(layer);
        auto* anim = GetComponent<Animator>();
        // 1.5 lies above the allowed range; the test expects it back as 1.0.
        anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.5f);
        anim->SetIKPosition(AvatarIKGoal::RightHand, {0.3f, 1.0f, 0.5f});
        anim->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
    }

private:
    std::vector<int>& calls_;
};

TEST(Animator, IKPassCallsHandlersOncePerFrameAndLayerWhenEnabled) {
    // Declared before the engine and therefore destroyed after it, because the handler inside the
    // engine refers to this vector.
    std::vector<int> calls;
    Engine engine{EngineOptions{1, false}};
    auto c = BoxController();
    GameObject* g = engine.CreateObject("Driver");
    auto* anim = g->AddComponent<Animator>(c);
    auto* hand = g->AddComponent<HandOnWheel>(calls);
    engine.Step(2, kFrame);
    EXPECT_TRUE(calls.empty()) << "no IK pass on the layer";
    anim->SetIKPass(0, true);
    engine.Step(3, kFrame);
    // Three frames with the pass on add three entries for layer 0; the two earlier frames added
    // none.
    EXPECT_EQ(calls, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(anim->ikPassCount(), 3);
    EXPECT_EQ(anim->GetIKPosition(AvatarIKGoal::RightHand), Vector3(0.3f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f) << "weights stay within 0..1";
    EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    hand->SetEnabled(false);
    engine.Step(1, kFrame);
    EXPECT_EQ(calls.size(), 3u) << "a switched-off handler is not called";
    anim->SetLookAtPosition({0, 1, 10});
    anim->SetLookAtWeight(0.7f);
    EXPECT_FLOAT_EQ(anim->lookAt().weight, 0.7f);
    EXPECT_EQ(anim->lookAt().position, Vector3(0, 1, 10));
}

}  // namespace
}  // namespace smk
