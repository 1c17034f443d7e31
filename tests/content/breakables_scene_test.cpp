// The breakable props of the real driving scene: every kind stands on the map with its break type,
// each plaza's spawner has covered it with collectibles, the player's car carries its trigger,
// a taken collectible pays what it holds, and a break merges only its cell of the batch again.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "drive_session.h"

#include "content/BreakableBatch.h"
#include "core/SavedStateKeys.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "stunts/CollectibleReward.h"
#include "stunts/FracturableObject.h"
#include "stunts/FractureObject.h"
#include "stunts/MisteryBoxSpawner.h"
#include "stunts/StuntManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {
namespace {

using drive_session::kFrame;
using Break = FracturableObject::breakType;

// Every test builds its own Drive, so each starts from a freshly loaded scene and a prop broken in
// one can't affect the next. The tests find props, spawners and batches in the engine, break or
// deactivate something, then compare counters with values read beforehand. The collectible's pay
// is read straight after Fracture returns, while batch counters are read only after the engine has
// stepped.
struct Drive : drive_session::DriveSession {
    Drive() { LoadFreeRoam(3.0); }
    FracturableObject* Prop(const std::string& name) {
        // Inactive objects are searched too, so a prop that is present but switched off fails the
        // activeInHierarchy check and not the lookup. Null means either no such object or one
        // without a FracturableObject.
        GameObject* g = engine.FindIncludingInactive(name);
        return g ? g->GetComponent<FracturableObject>() : nullptr;
    }
};

TEST(BreakablesScene, EveryKindOfPropStandsOnTheMapWithItsBreakType) {
    Drive d;
    const std::map<std::string, Break> kinds{{"Cone", Break::InstanceTemplate}, {"Crate", Break::InstanceTemplate},
                                             {"Fence", Break::InstanceTemplate}, {"Carton", Break::Disable},
                                             {"ExplosiveBarrel", Break::Explode}, {"Barrel", Break::EnableRigid},
                                             {"Sign", Break::EnableRigid}};
    for (const auto& [kind, type] : kinds) {
        FracturableObject* first = d.Prop(kind + "_0");
        ASSERT_TRUE(first) << kind;
        EXPECT_EQ(first->BreakType, type) << kind;
        EXPECT_TRUE(first->gameObject().activeInHierarchy()) << kind;
        // Comparing two bools checks both directions: a Cone without a template fails, and so does
        // a Carton or Sign that has one.
        EXPECT_EQ(first->FractureTemplate != nullptr, type == Break::InstanceTemplate || type == Break::Explode) << kind;
        if (type == Break::EnableRigid) {
            ASSERT_TRUE(first->GetComponent<Rigidbody>()) << kind;
            EXPECT_TRUE(first->GetComponent<Rigidbody>()->isKinematic()) << kind << " stands until hit";
        }
    }
}

TEST(BreakablesScene, EachPlazaIsCoveredWithCollectiblesThatPayWhenTheCarTakesThem) {
    Drive d;
    const auto spawners = d.engine.FindObjectsOfType<MisteryBoxSpawner>();
    // Without a minimum count the loop below would pass on an empty list.
    ASSERT_GE(spawners.size(), 4u);
    for (const MisteryBoxSpawner* s : spawners) {
        // The plazas are wholly concrete under the spawner's square: every try lands.
        EXPECT_EQ(s->spawned(), MisteryBoxSpawner::kMoneyBoardAttempts + MisteryBoxSpawner::kFlamingoAttempts)
            << s->gameObject().name();
    }
    CarController* car = VehicleRegistry::Of(d.engine).playerVehicle();
    ASSERT_TRUE(car);
    GameObject* trigger = car->gameObject().Find("FractureTrigger");
    // The && stops a missing child from being dereferenced.
    ASSERT_TRUE(trigger && trigger->GetComponent<FractureObject>());
    ASSERT_TRUE(trigger->GetComponent<Collider>()->isTrigger());

    GameObject* container = d.engine.Find("CollectiblesContainer_0");
    ASSERT_TRUE(container);
    CollectibleReward* flamingo = nullptr;
    for (CollectibleReward* r : container->GetComponentsInChildren<CollectibleReward>())
        if (r->Type == HitPoint::HitPointType::MisteryBox) flamingo = r;
    ASSERT_TRUE(flamingo);
    // The check is relative because the store may already hold boxes: a count of 2 must become 3,
    // and an absent key counts as 0.
    const int boxes = d.store->GetInt(SavedStateKeys::kMisteryBox, 0);
    auto* prop = flamingo->GetComponent<FracturableObject>();
    // Breaking the prop by a direct call, with the car's trigger as the breaker, spares driving
    // the car there. No step follows, so the reward must be paid within this call.
    prop->Fracture(trigger->transform().position(), trigger->transform().position(), trigger);
    EXPECT_TRUE(prop->broken());
    EXPECT_EQ(flamingo->paid(), 1);
    EXPECT_EQ(d.store->GetInt(SavedStateKeys::kMisteryBox, 0), boxes + 1) << "a flamingo holds a mystery box";
}

TEST(BreakablesScene, ABreakMergesOnlyItsCellAgainWithoutTheBrokenProp) {
    Drive d;
    GameObject* container = d.engine.Find("CollectiblesContainer_0");
    ASSERT_TRUE(container);
    BreakableBatch* batch = container->GetComponent<BreakableBatch>();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->members(), MisteryBoxSpawner::kMoneyBoardAttempts + MisteryBoxSpawner::kFlamingoAttempts);
    EXPECT_EQ(batch->shown(), batch->members());
    EXPECT_GT(batch->cells(), 4) << "the plaza is cut into cells";
    // Baselines come before the break, since loading may already have counted rebuilds.
    const int rebuilds = batch->rebuilds();
    const int vertices = batch->vertexCount();
    FracturableObject* board = container->GetComponentInChildren<FracturableObject>();
    board->gameObject().SetActive(false);
    d.engine.Step(2, kFrame);
    // Exactly one more over two steps: a batch that merged again on every frame would fail here.
    EXPECT_EQ(batch->rebuilds(), rebuilds + 1);
    EXPECT_EQ(batch->shown(), batch->members() - 1);
    EXPECT_LT(batch->vertexCount(), vertices);

    // A loose sign draws itself once hit: its look leaves the batch of its cell.
    FracturableObject* sign = d.Prop("Sign_0");
    ASSERT_TRUE(sign);
    // Summed over all the batches found, so the test needn't know which one holds the sign. It is
    // taken after the board has gone, so the later drop of one is the sign's alone.
    const int shownBefore = [&] {
        int n = 0;
        for (BreakableBatch* b : d.engine.FindObjectsOfType<BreakableBatch>()) n += b->shown();
        return n;
    }();
    sign->Fracture(Vector3::zero, Vector3::zero);
    d.engine.Step(2, kFrame);
    int shownAfter = 0;
    for (BreakableBatch* b : d.engine.FindObjectsOfType<BreakableBatch>()) shownAfter += b->shown();
    EXPECT_EQ(shownAfter, shownBefore - 1);
    // Unlike the board, the sign stays active, so it must leave the batch by being broken and not
    // by being switched off.
    EXPECT_TRUE(sign->gameObject().activeInHierarchy());
    EXPECT_FALSE(sign->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(sign->gameObject().GetComponentInChildren<MeshRenderer>()) << "it draws itself now";
}

}  // namespace
}  // namespace smk
