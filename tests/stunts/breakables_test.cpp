// The map's breakable props on real Bullet physics: every way a prop breaks, a chain of
// explosions that touches each prop once, the push of the pieces, who may take a collectible, and
// a real car's fracture trigger smashing a prop it drives into.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../core/vehicle_setup_scene.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Template.h"
#include "stunts/FractureObject.h"
#include "stunts/FracturableObject.h"
#include "vehicle/CarAIDriver.h"

namespace smk {
namespace {

using setup_test::Scene;
using Break = FracturableObject::breakType;

// A fracture template that counts what it made: a piece with a rigid body and a box.
struct Pieces {
    // Counts runs of the templates, not single pieces: each run adds one, whatever it builds. One
    // Pieces serves every prop of a PropScene, so the number is a total over the scene.
    int made = 0;
    // The template's lambda holds a raw pointer to this Pieces, so the object must stay at its
    // address for as long as a prop may still break. The name is copied into the lambda.
    std::shared_ptr<Template> Make(const std::string& name) {
        return std::make_shared<Template>(name, [this, name](Engine& e, GameObject* parent) {
            ++made;
            GameObject* root = e.CreateObject(name + "Pieces", parent);
            GameObject* piece = e.CreateObject("Piece", root);
            // The 0.3 m box then spans 0.35 to 0.65 m above its root, clear of the base, so ground
            // contact does not disturb the velocity read one step after a break.
            piece->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
            piece->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
            piece->AddComponent<Rigidbody>()->SetMass(0.1f);
            return root;
        });
    }
};

struct PropScene {
    Scene scene;
    Pieces pieces;
    PropScene() { scene.Ground(); }

    // Builds one prop and returns a pointer that the scene's engine owns. The `trigger` argument
    // has no effect on an EnableRigid prop, which gets a solid box in either case.
    FracturableObject* Prop(const std::string& name, Break type, const Vector3& at, bool trigger = true) {
        // The scope stays open to the end of the method, so BreakType and FractureTemplate are set
        // before it closes.
        Engine::BuildScope build(scene.engine);
        GameObject* g = scene.engine.CreateObject(name);
        g->transform().SetPosition(at);
        auto* col = g->AddComponent<BoxCollider>();
        col->SetSize({0.6f, 1.0f, 0.6f});
        // Half the height, so the box's underside lies at the object's own position and a prop
        // placed at y = 0 stands on the ground.
        col->SetCenter({0.0f, 0.5f, 0.0f});
        col->SetTrigger(trigger && type != Break::EnableRigid);
        if (type == Break::EnableRigid) {
            auto* body = g->AddComponent<Rigidbody>();
            body->SetMass(20.0f);
            // Held in place until it is fractured. The tests read this flag turning false as the
            // sign that the prop came loose.
            body->SetKinematic(true);
        }
        auto* f = g->AddComponent<FracturableObject>();
        f->BreakType = type;
        // The two types left out make no pieces, so they get no template and `made` must stay as
        // it was for them.
        if (type != Break::Disable && type != Break::EnableRigid) f->FractureTemplate = pieces.Make(name);
        return f;
    }
    GameObject* Car(const std::string& name, const std::function<void(GameObject&)>& extra = {}) {
        return scene.Car(name, extra);
    }
};

TEST(Breakables, EachBreakTypeBreaksAsItShould) {
    // `hidden` is also the value expected of broken(): a prop that merely comes loose stays active
    // and does not count as broken.
    struct Case {
        Break type;
        bool hidden;
        bool madePieces;
        bool loose;
    };
    const Case cases[] = {
        {Break::InstanceTemplate, true, true, false},
        {Break::Disable, true, false, false},
        {Break::Explode, true, true, false},
        {Break::EnableRigid, false, false, true},
        {Break::Collectible, true, true, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case starts `made` at zero, so the count below can be compared with
        // exactly 0 or 1.
        PropScene s;
        GameObject* car = s.Car("Player");
        FracturableObject* prop = s.Prop("Prop", c.type, {0.0f, 0.0f, 6.0f});
        s.scene.Steps(1);
        // Breaks the prop by a direct call, without any contact, so the result depends on the
        // break type alone and not on how the car moves.
        prop->Fracture(car->transform().position(), car->transform().position(), car);
        const int label = static_cast<int>(c.type);
        EXPECT_EQ(!prop->gameObject().activeSelf(), c.hidden) << "type " << label;
        EXPECT_EQ(prop->broken(), c.hidden) << "type " << label;
        EXPECT_EQ(s.pieces.made, c.madePieces ? 1 : 0) << "type " << label;
        EXPECT_EQ(prop->fractureEvents(), 1) << "type " << label;
        // The other types have no Rigidbody, so the lookup is made for the loose case alone.
        if (c.loose) {
            EXPECT_FALSE(prop->GetComponent<Rigidbody>()->isKinematic()) << "type " << label;
        }
    }
}

TEST(Breakables, APropThatBrokeStaysBrokenAndALooseOneRaisesItsEventOnEveryTouch) {
    PropScene s;
    GameObject* car = s.Car("Player");
    FracturableObject* crate = s.Prop("Crate", Break::InstanceTemplate, {0.0f, 0.0f, 6.0f});
    FracturableObject* barrel = s.Prop("Barrel", Break::EnableRigid, {4.0f, 0.0f, 6.0f});
    s.scene.Steps(1);
    const Vector3 at = car->transform().position();
    // The crate is broken after the first round, and its later calls add neither pieces nor
    // events. The barrel is not marked broken by coming loose, so three rounds raise three events.
    for (int i = 0; i < 3; ++i) {
        crate->Fracture(at, at, car);
        barrel->Fracture(at, at, car);
    }
    EXPECT_EQ(s.pieces.made, 1) << "one set of pieces, however often it is asked";
    EXPECT_EQ(crate->fractureEvents(), 1);
    EXPECT_EQ(barrel->fractureEvents(), 3);
    EXPECT_TRUE(barrel->gameObject().activeSelf());
}

TEST(Breakables, PiecesArePushedAwayFromTheCarOnlyWhenBothVectorsAreGiven) {
    PropScene s;
    GameObject* car = s.Car("Player");
    FracturableObject* pushed = s.Prop("Pushed", Break::InstanceTemplate, {0.0f, 0.0f, 6.0f});
    // Six metres to the side of the other prop, so the two sets of pieces cannot knock into each
    // other.
    FracturableObject* still = s.Prop("Still", Break::InstanceTemplate, {6.0f, 0.0f, 6.0f});
    s.scene.Steps(1);
    const Vector3 from = car->transform().position();
    pushed->Fracture(from, from, car);
    // A zero vector counts as not given. The second vector is still passed, which shows that one
    // of the two is not enough for a push.
    still->Fracture(Vector3::zero, from, car);
    Rigidbody* a = pushed->lastFracture()->GetComponentInChildren<Rigidbody>();
    Rigidbody* b = still->lastFracture()->GetComponentInChildren<Rigidbody>();
    ASSERT_TRUE(a && b);
    // One step lets the push show up as velocity. With the car at z = 0 and the prop at 6, the
    // impulse is 0.0012 N s, which gives the 0.1 kg piece 0.012 m/s, well over the limit below.
    s.scene.Steps(1);
    // The push is (car - prop) x -0.0002 N s on a 0.1 kg piece: away from the car, along +z.
    EXPECT_GT(a->velocity().z, 0.005f);
    EXPECT_NEAR(b->velocity().z, 0.0f, 1e-5f);
    EXPECT_NEAR(b->velocity().x, 0.0f, 1e-5f);
}

TEST(Breakables, AChainOfExplosionsTouchesEachPropOnce) {
    PropScene s;
    FracturableObject* a = s.Prop("BarrelA", Break::Explode, {0.0f, 0.0f, 20.0f});
    FracturableObject* b = s.Prop("BarrelB", Break::Explode, {5.0f, 0.0f, 20.0f});
    // With the radius of 8 m set below, c lies 10 m from a and out of its reach, so it can go off
    // only through b, which is 5 m from both.
    FracturableObject* c = s.Prop("BarrelC", Break::Explode, {10.0f, 0.0f, 20.0f});
    FracturableObject* sign = s.Prop("Sign", Break::Disable, {3.0f, 0.0f, 21.0f});
    FracturableObject* cone = s.Prop("Cone", Break::InstanceTemplate, {2.0f, 0.0f, 19.0f});
    // About 6.7 m from a, 3.2 m from b and 5 m from c: within reach of all three blasts, so a
    // single event shows that later blasts skip a prop already touched.
    FracturableObject* loose = s.Prop("Loose", Break::EnableRigid, {6.0f, 0.0f, 23.0f});
    FracturableObject* far = s.Prop("Far", Break::Disable, {80.0f, 0.0f, 20.0f});
    for (FracturableObject* f : {a, b, c}) f->ExplosionRadious = 8.0f;
    for (FracturableObject* f : {a, b, c}) f->ExplosionForce = 60.0f;
    s.scene.Steps(1);
    a->Fracture(Vector3::zero, Vector3::zero);
    for (FracturableObject* f : {a, b, c, sign, cone, loose})
        EXPECT_EQ(f->fractureEvents(), 1) << f->gameObject().name();
    EXPECT_EQ(far->fractureEvents(), 0);
    EXPECT_TRUE(far->gameObject().activeSelf());
    EXPECT_EQ(s.pieces.made, 4) << "three blasts and the cone's pieces, each once";
    for (FracturableObject* f : {a, b, c, sign, cone}) EXPECT_FALSE(f->gameObject().activeSelf());
    EXPECT_TRUE(loose->gameObject().activeSelf());
    // No step has run since the blast, so the velocity read here is the throw itself, before
    // gravity or the ground can change it.
    Rigidbody* body = loose->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    // Thrown once, by the first blast of the chain that reached it: a sets b off first, b sets
    // c off, and c (10 m along) throws it back towards a, with c's force fading over its reach.
    const Vector3 v = body->velocity();
    EXPECT_LT(v.x, 0.0f);
    EXPECT_GT(v.z, 0.0f);
    // (6.3, 22.7) is the corner of the loose prop's 0.6 m box nearest to c. It is about 4.58 m
    // away, which leaves a factor of 1 - 4.58 / 8, or about 0.43.
    const float reach = 1.0f - Vector3::Distance({6.3f, 0.0f, 22.7f}, {10.0f, 0.0f, 20.0f}) / 8.0f;
    // Force times the factor over the 20 kg mass, about 1.28 m/s. A push by b as well would change
    // both the size and the direction.
    const float once = 60.0f * reach / 20.0f;
    EXPECT_NEAR(Vector3(v.x, 0.0f, v.z).Magnitude(), once, 0.15f * once);
}

TEST(Breakables, AnExplosionSetsPiecesOffUnpushedAndALoosePropHitDirectlyJustFallsLoose) {
    PropScene s;
    FracturableObject* barrel = s.Prop("Barrel", Break::Explode, {0.0f, 0.0f, 20.0f});
    FracturableObject* crate = s.Prop("Crate", Break::InstanceTemplate, {2.0f, 0.0f, 20.0f});
    // More than 22 m from the barrel, to keep it apart from the blast; its own direct hit comes
    // further down.
    FracturableObject* loose = s.Prop("Loose", Break::EnableRigid, {-10.0f, 0.0f, 0.0f});
    GameObject* car = s.Car("Player");
    s.scene.Steps(1);
    barrel->Fracture(Vector3::zero, Vector3::zero);
    ASSERT_TRUE(crate->lastFracture());
    Rigidbody* piece = crate->lastFracture()->GetComponentInChildren<Rigidbody>();
    const Vector3 at = car->transform().position();
    loose->Fracture(at, at, car);
    s.scene.Steps(1);
    // Gravity has acted for one step, so y is left out and just the sideways motion is checked.
    EXPECT_NEAR(piece->velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(piece->velocity().z, 0.0f, 1e-5f);
    Rigidbody* body = loose->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(body->velocity().x, 0.0f, 0.02f) << "no explosion values: no push";
    EXPECT_NEAR(body->velocity().z, 0.0f, 0.02f);
}

TEST(Breakables, OnlyTheLocalPlayersCarTakesACollectible) {
    // `owner` is the actor number given to the car's view. In these cases 1 is the local player
    // and 2 is somebody else.
    struct Case {
        const char* who;
        bool online;
        int owner;  // 0: no network view
        bool ai;
        bool taken;
    };
    const Case cases[] = {
        {"the player alone", false, 0, false, true},
        {"an AI driver alone", false, 0, true, false},
        {"the player's own car online", true, 1, false, true},
        {"another player's car online", true, 2, false, false},
        {"a car without a view online", true, 0, false, false},
    };
    for (const Case& c : cases) {
        PropScene s;
        // The joined room is there in the offline cases too, so it is IsMultiplayer that decides
        // whether ownership counts.
        s.scene.engine.services().Set<IRoomClient>(std::make_shared<test::JoinedRoomClient>());
        // The view and the AI driver are added by the callback that scene.Car receives, before the
        // prop exists.
        GameObject* car = s.Car("Car", [&](GameObject& root) {
            if (c.owner != 0) root.AddComponent<NetworkView>()->ownerActor = c.owner;
            if (c.ai) root.AddComponent<CarAIDriver>();
        });
        FracturableObject* board = s.Prop("MoneyBoard", Break::Collectible, {0.0f, 0.0f, 6.0f});
        board->IsMultiplayer = c.online;
        s.scene.Steps(1);
        board->IsMultiplayer = c.online;
        const Vector3 at = car->transform().position();
        board->Fracture(at, at, car);
        EXPECT_EQ(board->broken(), c.taken) << c.who;
        EXPECT_EQ(board->gameObject().activeSelf(), !c.taken) << c.who;
        EXPECT_EQ(s.pieces.made, c.taken ? 1 : 0) << c.who;
        EXPECT_EQ(board->fractureEvents(), 1) << c.who << ": the event is raised either way";
    }
}

// The car's own trigger, as the car templates carry it, a little larger than the body.
void AddFractureTrigger(GameObject& car) {
    GameObject* t = car.engine().CreateObject("FractureTrigger", &car);
    auto* box = t->AddComponent<BoxCollider>();
    // With the centre below, the box reaches 2.7 m ahead of the car's origin, 1.2 m to each side,
    // and from 0.3 to 1.5 m in height.
    box->SetSize({2.4f, 1.2f, 5.4f});
    box->SetCenter({0.0f, 0.9f, 0.0f});
    box->SetTrigger(true);
    t->AddComponent<FractureObject>();
}

TEST(Breakables, ACarDrivenIntoAConeSmashesItOnceWithItsTrigger) {
    PropScene s;
    GameObject* car = s.Car("Player", AddFractureTrigger);
    FracturableObject* cone = s.Prop("Cone", Break::InstanceTemplate, {0.0f, 0.0f, 12.0f});
    // Eight metres aside, against a trigger reaching 1.2 m and a prop 0.3 m wide on each side,
    // leaves a gap of 6.5 m.
    FracturableObject* sideways = s.Prop("Aside", Break::InstanceTemplate, {8.0f, 0.0f, 12.0f});
    s.scene.Seconds(0.5);
    // Set once, after half a second to settle, and then the car coasts. Without losses 1.5 s would
    // cover 22.5 m, which leaves a margin over the 14 m checked at the end.
    car->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 15.0f});
    s.scene.Seconds(1.5);
    EXPECT_TRUE(cone->broken());
    // The two triggers overlap for several steps while the car passes, yet one event is expected.
    EXPECT_EQ(cone->fractureEvents(), 1);
    EXPECT_FALSE(sideways->broken());
    EXPECT_EQ(s.pieces.made, 1);
    EXPECT_GT(car->transform().position().z, 14.0f) << "the car went through, not into a wall";
}

}  // namespace
}  // namespace smk
