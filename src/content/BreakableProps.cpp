/*
 * Builds the breakable props and the two collectibles. The Kit's constructor gathers the art into
 * one shared Looks, then makes the templates that broken props turn into. Make builds a prop from
 * that art as a collider, a FracturableObject and a BatchedLook that a batch can draw. Props that
 * burst go through Batched and are triggers, while signs and barrels go through Loose, stay solid
 * and get renderers of their own once hit. Templates and event handlers hold shared pointers to
 * what they use, so they do not depend on the Kit still existing.
 */
#include "content/BreakableProps.h"

#include <array>

#include "content/BreakableArt.h"
#include "content/BreakableBatch.h"
#include "content/map/MapDressing.h"
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "stunts/CollectibleReward.h"
#include "stunts/FracturableObject.h"

namespace smk::BreakableProps {

namespace art = breakable_art;
using Break = FracturableObject::breakType;

namespace {
constexpr Color kPlank{0.62f, 0.44f, 0.24f, 1.0f};
constexpr Color kConeOrange{0.95f, 0.35f, 0.05f, 1.0f};
constexpr Color kBlastRed{0.78f, 0.08f, 0.05f, 1.0f};
constexpr Color kHazard{1.0f, 0.8f, 0.05f, 1.0f};
constexpr Color kCarton{0.72f, 0.56f, 0.36f, 1.0f};
constexpr Color kBoardGreen{0.1f, 0.55f, 0.25f, 1.0f};
constexpr Color kPostGrey{0.5f, 0.52f, 0.55f, 1.0f};
constexpr Color kPink{1.0f, 0.45f, 0.62f, 1.0f};
constexpr Color kPinkDark{0.85f, 0.3f, 0.45f, 1.0f};
// Each piece weighs the same, whatever its size.
constexpr float kPieceMass = 4.0f;
// Few sides on the round parts: hundreds of collectibles are merged again whenever one is taken.
constexpr int kRoundSegments = 10;
constexpr int kSphereRings = 7;

Quaternion Yaw(float degrees) { return Quaternion::Euler(0.0f, degrees, 0.0f); }
}  // namespace

// The art shared by props, pieces and collectibles. A model pointer may be null, and the code that
// uses it then falls back to plain shapes.
struct Kit::Looks {
    std::shared_ptr<Model> cone, crate, fence, sign, barrel;
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(ProceduralMesh::Box());
    // Diameter 1 and height 1, so a part's scale is also its size in metres.
    std::shared_ptr<Mesh> cylinder = std::make_shared<Mesh>(ProceduralMesh::Cylinder(0.5f, 1.0f, kRoundSegments));
    std::shared_ptr<Mesh> sphere = std::make_shared<Mesh>(ProceduralMesh::Sphere(0.5f, kRoundSegments, kSphereRings));
    std::shared_ptr<Material> plank, orange, red, hazard, carton, green, grey, gold, pink, pinkDark, black;
    std::shared_ptr<Texture> puff = breakable_art::SoftPuff();
    // Filled last in the Kit's constructor. The copy of Looks that the piece builders hold was
    // taken earlier, so these are null in it.
    std::shared_ptr<Template> conePieces, cratePieces, fencePieces, blast, dust, coins, feathers;
};

namespace {
// A piece with its own body: the collider is `size`, and so is its mesh (none: the caller dresses it).
GameObject* Piece(Engine& e, GameObject* parent, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& material, const Vector3& size, const Vector3& at,
                  const Vector3& euler = Vector3::zero) {
    GameObject* g = e.CreateObject("Piece", parent);
    g->transform().SetLocalPosition(at);
    g->transform().SetLocalEulerAngles(euler);
    g->AddComponent<BoxCollider>()->SetSize(size);
    g->AddComponent<Rigidbody>()->SetMass(kPieceMass);
    if (mesh) {
        // The scale goes on a child and not on the piece itself, because a scaled parent would
        // also scale its collider: a 0.9 m face would shrink to 0.81 m. It also leaves the piece
        // unscaled for a model hung under it.
        GameObject* look = e.CreateObject("Look", g);
        look->transform().SetLocalScale(size);
        look->AddComponent<MeshFilter>(mesh);
        look->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    return g;
}

// A template that makes `build` under a fresh root, with a burst that plays as it appears.
std::shared_ptr<Template> Pieces(const std::string& name, std::function<void(Engine&, GameObject*)> build) {
    // Name and builder are copied into the template, since it is used long after the constructor
    // that made it has returned. The pieces share one root, so destroying that root clears them
    // all away.
    return std::make_shared<Template>(name, [name, build](Engine& e, GameObject* parent) {
        GameObject* root = e.CreateObject(name, parent);
        build(e, root);
        return root;
    });
}

// Turns on playOnAwake for the system that art::Burst hands back, so no caller has to start the
// burst.
void PlayingBurst(Engine& e, GameObject* root, const std::string& name, const Vector3& at, art::BurstLook look,
                  const std::shared_ptr<Texture>& puff) {
    ParticleSystem* fx = art::Burst(e, root, name, at, look, puff);
    fx->main.playOnAwake = true;
}

// The origin of a prop is its foot: `at` is the point on the ground, in world space even under a
// parent, and the collider is raised by half its height. A 0.72 m cone gets its centre at 0.36 and
// so spans 0 to 0.72. With `trigger` set, a car drives through the prop instead of stopping
// against it.
GameObject* Base(Engine& e, const std::string& name, const Vector3& at, float yaw, GameObject* parent,
                 const Vector3& size, bool trigger) {
    GameObject* g = e.CreateObject(name, parent);
    g->transform().SetPositionAndRotation(at, Yaw(yaw));
    auto* col = g->AddComponent<BoxCollider>();
    col->SetSize(size);
    col->SetCenter({0.0f, size.y / 2.0f, 0.0f});
    col->SetTrigger(trigger);
    return g;
}

// `into` may be null for break types that leave no pieces, as with cartons and loose props. The
// component is returned so the caller can set blast values or subscribe to its event.
FracturableObject* Breaks(GameObject* g, Break type, std::shared_ptr<Template> into) {
    auto* f = g->AddComponent<FracturableObject>();
    f->BreakType = type;
    f->FractureTemplate = std::move(into);
    f->PiecesLifetime = kPiecesLifetime;
    return f;
}

// One shape of a batched look: `at` is its middle, measured from the prop's foot, and `euler` is
// in degrees.
BatchedPart Part(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m, const Vector3& at,
                 const Vector3& size, const Vector3& euler = Vector3::zero) {
    return {mesh, m, BatchPose{at, Quaternion::Euler(euler.x, euler.y, euler.z), size}};
}
}  // namespace

// A money board (250 points) or a flamingo (a mystery box): only the local player's car takes it.
GameObject* Collectible(Engine& e, const Kit::Looks& l, GameObject* parent, bool flamingo) {
    // The trigger box is a little taller than the look: the flamingo's head ends at 1.32 + 0.08 =
    // 1.40 m, under a box of 1.45 m.
    const Vector3 size = flamingo ? Vector3(0.7f, 1.45f, 0.9f) : Vector3(1.3f, 1.8f, 0.5f);
    GameObject* g = Base(e, flamingo ? "Flamingo" : "MoneyBoard", Vector3::zero, 0.0f, parent, size, true);
    Breaks(g, Break::Collectible, flamingo ? l.feathers : l.coins);
    auto* reward = g->AddComponent<CollectibleReward>();
    reward->Type = flamingo ? HitPoint::HitPointType::MisteryBox : HitPoint::HitPointType::addInstant;
    reward->Points = flamingo ? kFlamingoPoints : kMoneyBoardPoints;
    auto* look = g->AddComponent<BatchedLook>();
    if (flamingo) {
        // The legs span 0 to 0.6 m and the body's underside lies at 0.78 - 0.18 = 0.6 m, so they
        // just meet. Change one height and the other has to follow.
        for (float x : {-0.07f, 0.07f}) look->parts.push_back(Part(l.cylinder, l.pinkDark, {x, 0.3f, 0}, {0.05f, 0.6f, 0.05f}));
        look->parts.push_back(Part(l.sphere, l.pink, {0, 0.78f, 0}, {0.5f, 0.36f, 0.78f}, {-8, 0, 0}));
        look->parts.push_back(Part(l.cylinder, l.pink, {0, 1.05f, 0.28f}, {0.08f, 0.5f, 0.08f}, {20, 0, 0}));
        look->parts.push_back(Part(l.sphere, l.pink, {0, 1.32f, 0.35f}, {0.16f, 0.16f, 0.18f}));
        look->parts.push_back(Part(l.box, l.black, {0, 1.29f, 0.47f}, {0.05f, 0.05f, 0.12f}, {25, 0, 0}));
    } else {
        look->parts.push_back(Part(l.cylinder, l.grey, {0, 0.65f, 0}, {0.08f, 1.3f, 0.08f}));
        look->parts.push_back(Part(l.box, l.green, {0, 1.35f, 0}, {1.2f, 0.72f, 0.06f}));
        // A coin on each side of the board, turned 90 degrees so its flat face looks outward. The
        // board's face is at 0.03 and the coin spans 0.035 to 0.065, so the two surfaces never
        // share a plane and cannot flicker.
        for (float z : {-0.05f, 0.05f})
            look->parts.push_back(Part(l.cylinder, l.gold, {0, 1.35f, z}, {0.42f, 0.03f, 0.42f}, {90, 0, 0}));
    }
    return g;
}

// The order matters here. Models and materials must be in place before Looks is copied for the
// piece builders, as anything set later is missing from that copy. The copy duplicates pointers
// only, so the art itself stays shared. The two collectible templates may hold the full Looks
// because nothing in Looks points back to them.
Kit::Kit(Engine& engine) : e_(engine), looks_(std::make_shared<Looks>()) {
    Looks& l = *looks_;
    Resources& r = Resources::Of(e_);
    l.cone = r.LoadModel("Models/World/Cone");
    l.crate = r.LoadModel("Models/World/Crate");
    l.fence = r.LoadModel("Models/World/Fence");
    l.sign = r.LoadModel("Models/World/Sign");
    l.barrel = r.LoadModel("Models/World/Barrel");
    const StandardShaders& s = StandardShaders::Of(e_);
    l.plank = s.Lit(kPlank, "Plank");
    l.orange = s.Lit(kConeOrange, "ConeOrange");
    l.red = s.Lit(kBlastRed, "BlastRed");
    l.hazard = s.Lit(kHazard, "Hazard");
    l.carton = s.Lit(kCarton, "Carton");
    l.green = s.Lit(kBoardGreen, "MoneyBoard");
    l.grey = s.Lit(kPostGrey, "Post");
    l.gold = s.Lit(art::kGold, "Coin");
    l.pink = s.Lit(kPink, "Flamingo");
    l.pinkDark = s.Lit(kPinkDark, "FlamingoLegs");
    l.black = s.Lit(Color(0.05f, 0.05f, 0.05f, 1.0f), "Beak");
    // The pieces draw with the art alone: a copy taken before the piece templates exist, so a
    // template never holds the looks that hold it (that ring would keep every prop's art alive).
    auto looks = std::make_shared<const Looks>(l);
    l.conePieces = Pieces("ConePieces", [looks](Engine& e, GameObject* root) {
        // The cone comes off whole and tumbles; its base plate breaks away.
        GameObject* cone = Piece(e, root, looks->cone ? nullptr : looks->cylinder, looks->orange,
                                 {0.3f, 0.68f, 0.3f}, {0, 0.4f, 0});
        // The piece's middle is at 0.4 m, so lowering the model by 0.38 puts its origin 0.02 m
        // above the root, about where it was in the standing cone. Without this the cone would
        // jump upward as it breaks.
        if (looks->cone) ModelLibrary::Of(e).Instantiate(looks->cone, cone)->transform().SetLocalPosition({0, -0.38f, 0});
        Piece(e, root, looks->box, looks->orange, {0.42f, 0.04f, 0.42f}, {0, 0.02f, 0});
    });
    l.cratePieces = Pieces("CratePieces", [looks](Engine& e, GameObject* root) {
        // Each pair is a middle and a size. The bottom slab spans 0.01 to 0.09 m and the top one
        // 0.81 to 0.89 m, so the six faces start out as the closed crate that stood there.
        const std::array<std::pair<Vector3, Vector3>, 6> faces{{{{0, 0.05f, 0}, {0.9f, 0.08f, 0.9f}},
                                                                {{0, 0.85f, 0}, {0.9f, 0.08f, 0.9f}},
                                                                {{0.43f, 0.45f, 0}, {0.08f, 0.8f, 0.9f}},
                                                                {{-0.43f, 0.45f, 0}, {0.08f, 0.8f, 0.9f}},
                                                                {{0, 0.45f, 0.43f}, {0.8f, 0.8f, 0.08f}},
                                                                {{0, 0.45f, -0.43f}, {0.8f, 0.8f, 0.08f}}}};
        for (const auto& [at, size] : faces) Piece(e, root, looks->box, looks->plank, size, at);
        PlayingBurst(e, root, "Splinters", {0, 0.5f, 0}, {kPlank, 1.5f, 4.0f, 0.05f, 0.12f, 0.6f, 1.1f, 1.0f, 250.0f, 0.1f, 60.0f}, looks->puff);
    });
    l.fencePieces = Pieces("FencePieces", [looks](Engine& e, GameObject* root) {
        for (float x : {-1.2f, 1.2f}) Piece(e, root, looks->box, looks->plank, {0.1f, 1.1f, 0.1f}, {x, 0.55f, 0});
        // The boards start slightly fanned: the roll is x times 6, which gives -4.5, 0 and 4.5
        // degrees.
        for (float x : {-0.75f, 0.0f, 0.75f})
            Piece(e, root, looks->box, looks->plank, {0.7f, 1.0f, 0.05f}, {x, 0.5f, 0.09f}, {0, 0, x * 6.0f});
        for (float y : {0.35f, 0.8f}) Piece(e, root, looks->box, looks->plank, {2.5f, 0.12f, 0.04f}, {0, y, 0.06f});
    });
    // Only the sight of the explosion and its shards. The radius and force of the blast are set on
    // the barrel's FracturableObject in Batched.
    l.blast = Pieces("Blast", [looks](Engine& e, GameObject* root) {
        PlayingBurst(e, root, "Fire", {0, 0.6f, 0}, {Color(1.0f, 0.42f, 0.06f, 1), 3.0f, 10.0f, 1.6f, 3.6f, 0.45f, 1.0f, -0.3f, 380.0f, 0.15f, 75.0f, false, true}, looks->puff);
        PlayingBurst(e, root, "FireCore", {0, 0.5f, 0}, {Color(1.0f, 0.75f, 0.3f, 1), 1.0f, 4.0f, 1.2f, 2.4f, 0.25f, 0.5f, 0.0f, 220.0f, 0.12f, 60.0f, false, true}, looks->puff);
        PlayingBurst(e, root, "Smoke", {0, 1.2f, 0}, {Color(0.42f, 0.4f, 0.38f, 0.7f), 1.5f, 4.0f, 2.0f, 4.5f, 1.8f, 3.2f, -0.1f, 160.0f, 0.35f, 45.0f}, looks->puff);
        PlayingBurst(e, root, "Sparks", {0, 0.6f, 0}, {Color(1.0f, 0.85f, 0.3f, 1), 8.0f, 16.0f, 0.05f, 0.1f, 0.5f, 1.1f, 1.0f, 600.0f, 0.1f, 80.0f, false, true}, looks->puff);
        // Three shards at x -0.2, 0 and 0.2, turned 0, 120 and 240 degrees so that they face
        // different ways.
        for (int i = 0; i < 3; ++i)
            Piece(e, root, looks->box, looks->red, {0.35f, 0.5f, 0.05f}, {0.2f * static_cast<float>(i - 1), 0.4f, 0.1f},
                  {0, 120.0f * static_cast<float>(i), 0});
    });
    // Bursts alone, with no rigid pieces. The carton's fracture handler places this template
    // itself instead of passing it to Breaks.
    l.dust = Pieces("CartonDust", [looks](Engine& e, GameObject* root) {
        PlayingBurst(e, root, "Dust", {0, 0.3f, 0}, {Color(0.8f, 0.7f, 0.55f, 0.8f), 0.8f, 2.2f, 0.5f, 1.1f, 0.8f, 1.4f, 0.05f, 160.0f, 0.15f, 70.0f}, looks->puff);
        PlayingBurst(e, root, "Flakes", {0, 0.4f, 0}, {kCarton, 2.0f, 4.5f, 0.08f, 0.16f, 0.8f, 1.3f, 1.0f, 120.0f, 0.1f, 60.0f}, looks->puff);
    });
    l.coins = Pieces("MoneyBoardPieces", [looks](Engine& e, GameObject* root) {
        PlayingBurst(e, root, "CoinSparkle", {0, 1.2f, 0}, {art::kGold, 2.0f, 5.0f, 0.06f, 0.14f, 0.6f, 1.2f, 0.8f, 400.0f, 0.12f, 70.0f, false, true}, looks->puff);
        // Subtracting 2 centres the row of five: x runs from -0.5 to 0.5 in steps of 0.25. The 80
        // degree tilt leaves the coins almost on edge, facing the way they did on the board.
        for (int i = 0; i < 5; ++i)
            Piece(e, root, looks->cylinder, looks->gold, {0.3f, 0.05f, 0.3f}, {0.25f * static_cast<float>(i - 2), 1.3f, 0},
                  {80.0f, 0, 0});
        Piece(e, root, looks->box, looks->green, {1.2f, 0.7f, 0.06f}, {0, 1.3f, 0});
    });
    l.feathers = Pieces("FlamingoPieces", [looks](Engine& e, GameObject* root) {
        PlayingBurst(e, root, "Feathers", {0, 0.8f, 0}, {kPink, 1.5f, 4.0f, 0.08f, 0.18f, 0.9f, 1.6f, 0.3f, 300.0f, 0.12f, 80.0f}, looks->puff);
        // Only the body survives as a piece, and like the other pieces it has a box collider
        // although it looks round.
        Piece(e, root, looks->sphere, looks->pink, {0.5f, 0.35f, 0.75f}, {0, 0.75f, 0});
    });
    // These two hold the full Looks, since Collectible needs the coins and feathers templates made
    // above. Sharing it lets a spawner keep the template after the Kit is gone.
    moneyBoard = std::make_shared<Template>("MoneyBoard", [looks = looks_](Engine& e, GameObject* parent) {
        return Collectible(e, *looks, parent, false);
    });
    flamingo = std::make_shared<Template>("Flamingo", [looks = looks_](Engine& e, GameObject* parent) {
        return Collectible(e, *looks, parent, true);
    });
}


// Signs and barrels need a body and a later change of renderers, so they take their own path. Both
// paths accept a null batch.
GameObject* Kit::Make(PropKind kind, const Vector3& at, float yaw, GameObject* parent, BreakableBatch* batch) {
    if (kind == PropKind::Barrel || kind == PropKind::Sign) return Loose(kind, at, yaw, parent, batch);
    return Batched(kind, at, yaw, parent, batch);
}

// Each case must set both `g` and `look` before the switch ends, as the code after it uses them. A
// new PropKind without a case of its own comes out as a carton.
GameObject* Kit::Batched(PropKind kind, const Vector3& at, float yaw, GameObject* parent, BreakableBatch* batch) {
    const Looks& l = *looks_;
    GameObject* g = nullptr;
    BatchedLook* look = nullptr;
    // Reads `g` by reference, so call it only after Base has made the object. Without a model it
    // draws one box standing on the ground: for a fence 1.1 m high, the middle is at 0.55.
    auto withModel = [&](const std::shared_ptr<Model>& model, const std::shared_ptr<Material>& fallback,
                         const Vector3& size) {
        look = g->AddComponent<BatchedLook>();
        look->model = model;
        if (!model) look->parts.push_back(Part(l.box, fallback, {0, size.y / 2, 0}, size));
    };
    switch (kind) {
        case PropKind::Cone:
            g = Base(e_, "Cone", at, yaw, parent, {0.45f, 0.72f, 0.45f}, true);
            Breaks(g, Break::InstanceTemplate, l.conePieces);
            withModel(l.cone, l.orange, {0.4f, 0.7f, 0.4f});
            break;
        case PropKind::Crate:
            g = Base(e_, "Crate", at, yaw, parent, {0.92f, 0.92f, 0.92f}, true);
            Breaks(g, Break::InstanceTemplate, l.cratePieces);
            withModel(l.crate, l.plank, {0.9f, 0.9f, 0.9f});
            break;
        case PropKind::Fence:
            g = Base(e_, "Fence", at, yaw, parent, {2.5f, 1.1f, 0.25f}, true);
            Breaks(g, Break::InstanceTemplate, l.fencePieces);
            withModel(l.fence, l.plank, {2.5f, 1.1f, 0.1f});
            break;
        case PropKind::ExplosiveBarrel: {
            g = Base(e_, "ExplosiveBarrel", at, yaw, parent, {0.62f, 0.92f, 0.62f}, true);
            FracturableObject* f = Breaks(g, Break::Explode, l.blast);
            f->ExplosionRadious = kBlastRadius;
            f->ExplosionForce = kBlastForce;
            look = g->AddComponent<BatchedLook>();
            look->parts.push_back(Part(l.cylinder, l.red, {0, 0.45f, 0}, {0.6f, 0.9f, 0.6f}));
            // The bands are 0.62 m across on a 0.6 m drum, so they stand out by 0.01 m all round
            // and are not hidden in its surface.
            for (float y : {0.25f, 0.65f}) look->parts.push_back(Part(l.cylinder, l.hazard, {0, y, 0}, {0.62f, 0.07f, 0.62f}));
            break;
        }
        default: {  // a carton: it bursts into dust and is gone
            g = Base(e_, "Carton", at, yaw, parent, {0.6f, 0.5f, 0.6f}, true);
            FracturableObject* f = Breaks(g, Break::Disable, nullptr);
            // The handler below may run after the Kit is gone, so it takes its own share of the
            // template and a plain engine pointer, not `this` or `l`. The engine has to outlive
            // the prop.
            std::shared_ptr<Template> dust = l.dust;
            Engine* e = &e_;
            // The prop is held through a Ref and looked up when the event fires; if it no longer
            // exists, no dust appears. The dust is placed at the prop's foot and destroyed after
            // kPiecesLifetime, which keeps spent bursts from piling up.
            f->OnFractureEvent.Subscribe([e, dust, prop = Ref<GameObject>(g)] {
                if (GameObject* p = prop.Get()) e->Destroy(dust->Instantiate(*e, p->transform().position(), Quaternion::identity), kPiecesLifetime);
            });
            look = g->AddComponent<BatchedLook>();
            look->parts.push_back(Part(l.box, l.carton, {0, 0.25f, 0}, {0.6f, 0.5f, 0.6f}));
            break;
        }
    }
    // Added only now, when the look has its model or all its parts.
    if (batch) batch->Add(look);
    return g;
}

// Loose props stand in the batch until they are hit; then they take renderers of their own, since
// they roll and tumble from then on, which no merged mesh can.
GameObject* Kit::Loose(PropKind kind, const Vector3& at, float yaw, GameObject* parent, BreakableBatch* batch) {
    const Looks& l = *looks_;
    const bool sign = kind == PropKind::Sign;
    const Vector3 size = sign ? Vector3(0.8f, 2.25f, 0.16f) : Vector3(0.6f, 0.9f, 0.6f);
    // Not a trigger, unlike the props in Batched: this one is really struck and pushed.
    GameObject* g = Base(e_, sign ? "Sign" : "Barrel", at, yaw, parent, size, false);
    g->SetLayer(MapDressing::kDetailLayer);
    auto* body = g->AddComponent<Rigidbody>();
    body->SetMass(sign ? kLooseSignMass : kLooseBarrelMass);
    // Being kinematic keeps it upright until it is hit. A free sign 2.25 m tall and 0.16 m deep
    // would topple at a nudge.
    body->SetKinematic(true);
    FracturableObject* f = Breaks(g, Break::EnableRigid, nullptr);
    const std::shared_ptr<Model>& model = sign ? l.sign : l.barrel;
    auto* look = g->AddComponent<BatchedLook>();
    look->model = model;
    if (!model) look->parts.push_back(Part(l.box, l.grey, {0, size.y / 2, 0}, size));
    if (batch) batch->Add(look);
    Engine* e = &e_;
    std::shared_ptr<Mesh> box = l.box;
    std::shared_ptr<Material> grey = l.grey;
    // `model` is a reference in this method, but capturing it by value copies the shared pointer,
    // so the handler owns what it needs.
    f->OnFractureEvent.Subscribe([e, model, box, grey, size, prop = Ref<GameObject>(g), batched = Ref<BatchedLook>(look)] {
        BatchedLook* standing = batched.Get();
        GameObject* p = prop.Get();
        // The enabled flag also records whether the swap has been made. A second event finds the
        // look switched off and stops here; otherwise the prop would gain another set of
        // renderers.
        if (!standing || !standing->enabled() || !p) return;
        standing->SetEnabled(false);
        if (model) {
            // The model's objects are new and bring their own layers, so the whole tree is moved
            // to the prop's layer.
            ModelLibrary::Of(*e).Instantiate(model, p)->SetLayerRecursively(MapDressing::kDetailLayer);
            return;
        }
        GameObject* own = e->CreateObject("Look", p);
        // Raised by half the height, as in the batched box, so the look does not shift at the
        // swap: 0.45 m for a barrel.
        own->transform().SetLocalPosition({0, size.y / 2, 0});
        own->transform().SetLocalScale(size);
        own->AddComponent<MeshFilter>(box);
        own->AddComponent<MeshRenderer>()->SetSharedMaterial(grey);
    });
    return g;
}

}  // namespace smk::BreakableProps
