// Lifecycle order across creation, activation and destruction, and weak handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace smk {
namespace {

// Shorter than the 0.02 s fixed step, so not each frame of this length has a FixedUpdate: the
// first brings the sum to 0.0167 s, the second to 0.0333 s.
constexpr double kFrame = 1.0 / 60.0;

// Records every call it receives into a shared journal as "<name>.<call>".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Recorders in one test append to the same vector, so the journal also shows the order of
    // calls between different objects.
    void Note(const char* call) { journal_.push_back(tag_ + "." + call); }
    std::vector<std::string>& journal_;
    std::string tag_;
};


// On an active object AddComponent runs Awake and OnEnable before it returns, so both are in the
// journal before any frame. Start is left to the next frame, where it comes ahead of the fixed
// step.
TEST(Lifecycle, CreationRunsAwakeEnableThenStartBeforeFirstUpdate) {
    std::vector<std::string> j;  // outlives the engine, which still calls in its teardown
    Engine engine({1, false});
    GameObject* obj = engine.CreateObject("Car");
    obj->AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    j.clear();
    engine.Frame(0.02);  // exactly one fixed step
    EXPECT_EQ(j, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWaitsForActivationBeforeAwake) {
    std::vector<std::string> j;  // outlives the engine, which still calls in its teardown
    Engine engine({1, false});
    GameObject* parent = engine.CreateObject("Panel");
    // The panel is switched off before the child exists, so the child's component is added under
    // an inactive parent. The child's own flag stays true; only its state in the hierarchy is
    // false.
    parent->SetActive(false);
    GameObject* child = engine.CreateObject("Button", parent);
    child->AddComponent<Recorder>(j, "b");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    engine.Step(3, kFrame);
    EXPECT_TRUE(j.empty());
    // Awake and OnEnable run inside SetActive itself, with no frame in between. Awake happens once
    // in a component's life, so the second round trip below gives only OnDisable and OnEnable.
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
    j.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"b.OnDisable", "b.OnEnable"}));
}

TEST(Lifecycle, DisabledComponentGetsAwakeButNoEnableOrUpdates) {
    std::vector<std::string> j;  // outlives the engine, which still calls in its teardown
    Engine engine({1, false});
    GameObject* obj = engine.CreateObject("Obj");
    // Holds back Awake and OnEnable until the scope is destroyed. Without it AddComponent would
    // have called OnEnable before SetEnabled(false) could be reached. It is on the heap so that
    // `delete` ends it at a chosen point while `r` stays in view.
    Engine::BuildScope* scope = new Engine::BuildScope(engine);
    auto* r = obj->AddComponent<Recorder>(j, "r");
    r->SetEnabled(false);
    delete scope;
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake"}));
    engine.Step(2, kFrame);
    EXPECT_EQ(j.size(), 1u);
    // Enabling late gives the OnEnable that was held back and then the first Start. Awake is not
    // repeated, so these are entries 1 and 2 after the single "r.Awake".
    r->SetEnabled(true);
    engine.Frame(kFrame);
    EXPECT_EQ(j[1], "r.OnEnable");
    EXPECT_EQ(j[2], "r.Start");
}

TEST(Lifecycle, BuildScopeWakesTheWholeTreeAfterItIsBuilt) {
    std::vector<std::string> j;  // outlives the engine, which still calls in its teardown
    Engine engine({1, false});
    {
        Engine::BuildScope scope(engine);
        GameObject* root = engine.CreateObject("Root");
        root->AddComponent<Recorder>(j, "root");
        GameObject* child = engine.CreateObject("Child", root);
        child->AddComponent<Recorder>(j, "child");
        EXPECT_TRUE(j.empty());
    }
    // The parent gets both Awake and OnEnable before the child gets either. It is not one pass of
    // Awake over the tree followed by one of OnEnable.
    EXPECT_EQ(j, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

// Destroy only marks the object, so root and child still get a full Update and LateUpdate in the
// next frame. Then OnDisable goes over the whole tree before the first OnDestroy, parent ahead of
// child in both. The two frames add up to 0.01 s, under one fixed step of 0.02 s.
TEST(Lifecycle, DeferredDestroyRunsAtEndOfFrameWithDisableThenDestroy) {
    std::vector<std::string> j;  // outlives the engine, which still calls in its teardown
    Engine engine({1, false});
    GameObject* root = engine.CreateObject("Root");
    root->AddComponent<Recorder>(j, "root");
    GameObject* child = engine.CreateObject("Child", root);
    child->AddComponent<Recorder>(j, "child");
    engine.Frame(0.005);  // short frames: no fixed step
    Ref<GameObject> rootRef(root), childRef(child);
    j.clear();
    engine.Destroy(root);
    EXPECT_TRUE(rootRef);  // still there until the frame ends
    engine.Frame(0.005);  // short frames: no fixed step
    EXPECT_EQ(j, (std::vector<std::string>{"root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate",
                                           "root.OnDisable", "child.OnDisable", "root.OnDestroy",
                                           "child.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    // Only the root was passed to Destroy; the child goes with it, and a handle to the child reads
    // null as well.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.Find("Root"), nullptr);
}

// Destroys its own object from Update, immediately.
class SelfDestroyer : public Component {
public:
    // The object and this component are destroyed within the call, so nothing of the component may
    // be used after it.
    void Update() override { engine().DestroyImmediate(&gameObject()); }
};

TEST(Lifecycle, DestroyImmediateFromOwnUpdateIsSafeAndRefsReadNull) {
    std::vector<std::string> j;  // outlives the engine, which still calls in its teardown
    Engine engine({1, false});
    GameObject* obj = engine.CreateObject("Doomed");
    // Added ahead of the recorder on purpose: its Update comes first and removes the recorder
    // while the engine is still in the middle of the Update pass.
    obj->AddComponent<SelfDestroyer>();
    auto* rec = obj->AddComponent<Recorder>(j, "rec");
    Ref<Recorder> ref(rec);
    engine.Frame(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(j.back(), "rec.OnDestroy");
    // the recorder, next in the registry after the destroyer, got no Update
    EXPECT_EQ(std::count(j.begin(), j.end(), "rec.Update"), 0);
    // One more frame, to show that the engine holds no entry for the destroyed components that it
    // would still try to call.
    engine.Frame(kFrame);
}

TEST(Lifecycle, DestroyWithDelayWaitsForGameTime) {
    Engine engine({1, false});
    GameObject* obj = engine.CreateObject("Smoke");
    Ref<GameObject> ref(obj);
    engine.Destroy(obj, 0.5);
    // 0.45 s is 27 frames of 1/60 s, short of the 0.5 s delay. The further 0.1 s brings the total
    // to 0.55 s and past it.
    engine.StepSeconds(0.45, kFrame);
    EXPECT_TRUE(ref);
    engine.StepSeconds(0.1, kFrame);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ComponentDestroyLeavesObject) {
    std::vector<std::string> j;  // outlives the engine, which still calls in its teardown
    Engine engine({1, false});
    GameObject* obj = engine.CreateObject("Obj");
    auto* r = obj->AddComponent<Recorder>(j, "r");
    engine.Frame(kFrame);
    engine.Destroy(r);
    // Destroying a component is deferred like destroying an object: GetComponent still returns it
    // until the end of the next frame, and only then null. Its object stays.
    EXPECT_EQ(obj->GetComponent<Recorder>(), r);
    engine.Frame(kFrame);
    EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(j.back(), "r.OnDestroy");
    EXPECT_NE(engine.Find("Obj"), nullptr);
}

TEST(Lifecycle, EngineTeardownDestroysEverything) {
    std::vector<std::string> j;
    {
        Engine engine({1, false});
        engine.CreateObject("Obj")->AddComponent<Recorder>(j, "r");
        engine.Frame(kFrame);
        // Cleared so that only the calls made by the engine's destructor, at the closing brace,
        // are left to compare.
        j.clear();
    }
    EXPECT_EQ(j, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST(Hierarchy, FindsByNamePathTagAndType) {
    std::vector<std::string> j;  // outlives the engine, which still calls in its teardown
    Engine engine({1, false});
    GameObject* canvas = engine.CreateObject("Canvas");
    GameObject* panel = engine.CreateObject("Panel", canvas);
    GameObject* button = engine.CreateObject("StartButton", panel);
    button->SetTag("UIButton");
    button->AddComponent<Recorder>(j, "b");
    EXPECT_EQ(engine.Find("StartButton"), button);
    EXPECT_EQ(engine.Find("Canvas/Panel/StartButton"), button);
    // A path given to GameObject::Find starts below that object, so "Canvas" is left out here,
    // while the engine's own Find takes the path from the root.
    EXPECT_EQ(canvas->Find("Panel/StartButton"), button);
    EXPECT_EQ(engine.FindWithTag("UIButton"), button);
    EXPECT_NE(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(canvas->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(button->GetComponentInParent<Recorder>(), nullptr);
    // Switching off the middle object hides the button too, though its own active flag is
    // untouched. The plain searches then skip it, and those that take `true`, or say so in their
    // name, still find it.
    panel->SetActive(false);
    EXPECT_EQ(engine.Find("StartButton"), nullptr);
    EXPECT_EQ(engine.FindIncludingInactive("StartButton"), button);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(canvas->GetComponentInChildren<Recorder>(true), nullptr);
}

TEST(Hierarchy, ReparentingKeepsWorldPoseAndRefusesCycles) {
    Engine engine({1, false});
    GameObject* a = engine.CreateObject("A");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetEulerAngles({0, 90, 0});
    GameObject* b = engine.CreateObject("B");
    b->transform().SetPosition({10, 0, 5});
    // SetParent keeps the world pose by default and works out a new local one. The world offset
    // from A is (0, 0, 5); undoing A's 90 degree turn about y makes it (-5, 0, 0).
    b->SetParent(a);
    EXPECT_NEAR(b->transform().position().z, 5.f, 1e-4f);
    EXPECT_NEAR(b->transform().localPosition().x, -5.f, 1e-4f);  // +z world is -x in A's frame
    a->SetParent(b);  // would make a cycle
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(engine.log().Contains("own child"));
    // With false the local pose is kept instead. B's local (-5, 0, 0) becomes its world position
    // once it has no parent, so it moves from x = 10 to x = -5.
    b->SetParent(nullptr, false);
    EXPECT_NEAR(b->transform().position().x, -5.f, 1e-4f);
}

TEST(Refs, ReadNullAfterDestroyAndConvertToBase) {
    std::vector<std::string> j;  // outlives the engine, which still calls in its teardown
    Engine engine({1, false});
    GameObject* obj = engine.CreateObject("Obj");
    auto* rec = obj->AddComponent<Recorder>(j, "r");
    Ref<Recorder> r(rec);
    // A handle converts to one of a base type by itself; going back down takes As<>. Both follow
    // the same component, so both read null once it is destroyed.
    Ref<Component> base = r;
    Ref<GameObject> go(obj);
    EXPECT_EQ(base.As<Recorder>().Get(), rec);
    EXPECT_TRUE(base == rec);
    engine.DestroyImmediate(obj);
    EXPECT_FALSE(r);
    EXPECT_FALSE(base);
    EXPECT_FALSE(go);
    EXPECT_EQ(r.Get(), nullptr);
    Ref<Recorder> empty;
    EXPECT_FALSE(empty);
}

}  // namespace
}  // namespace smk
