// The catalogue's car templates: every car has its drivable "Cars/" template and its standing
// "MenuVehicles/" one, carries the game's car components and paintable "Body" renderers in its
// stock colour, and the cars handle differently: the light drifter, the heavy muscle car, the
// off-roader, the supercar that runs past 250 km/h.
#include <gtest/gtest.h>

#include <set>

#include "car_test_scene.h"
#include "core/CarCameraValue.h"
#include "core/CarHupe.h"
#include "core/CarNameHolder.h"
#include "core/IsMenu.h"
#include "core/OverrideCarFlameSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/CarNetworkSync.h"
#include "vehicle/WheelCollider.h"

namespace smk {
namespace {

using car_test::Drive;

// The tests check the car templates against the catalogue, against each other and on the road.
// Most build a Drive, which registers the shipped cars in an engine and spawns one on flat ground;
// they then load templates from that engine or inspect and drive the spawned car. The handling
// test needs no engine and compares the model values directly. CatalogueNames reads the catalogue
// file itself, so the list of expected cars does not come from the templates under test; if
// loading fails it returns an empty list, which its caller's count check catches.
std::vector<std::string> CatalogueNames() {
    std::string error;
    auto data = GameData::LoadFile(std::string(SMK_SOURCE_DIR) + "/assets/catalogue.json", error);
    std::vector<std::string> names;
    if (data) {
        for (const CarClass& c : data->CarList) names.push_back(c.CarName);
    }
    return names;
}

// Picks out the paintable parts by object name among the car's mesh renderers, so a body part with
// another name is not counted.
std::vector<GameObject*> Bodies(GameObject& car) {
    std::vector<GameObject*> out;
    for (MeshRenderer* r : car.GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->gameObject().name() == CarTemplates::kBodyName) out.push_back(&r->gameObject());
    }
    return out;
}

TEST(CarTemplates, EveryCatalogueCarHasBothTemplates) {
    // Which car is driven does not matter here; the drive only supplies an engine with the
    // templates registered.
    Drive d("Kestrel");
    const std::vector<std::string> names = CatalogueNames();
    // Stops the test on a wrong count, since with an empty list the loop below would pass without
    // checking a single car.
    ASSERT_EQ(names.size(), 8u);
    for (const std::string& name : names) {
        EXPECT_TRUE(Resources::Of(d.engine).Exists(CarTemplates::kCarsFolder + name)) << name;
        EXPECT_TRUE(Resources::Of(d.engine).Exists(CarTemplates::kMenuVehiclesFolder + name)) << name;
    }
}

TEST(CarTemplates, ACarCarriesTheGameComponentsAndPaintableBodyInItsStockColour) {
    Drive d("Ronin");
    GameObject& car = d.car->gameObject();
    EXPECT_EQ(car.GetComponent<CarNameHolder>()->CarName, "Ronin");
    EXPECT_NE(car.GetComponent<SetupBehaviour>(), nullptr);
    EXPECT_NE(car.GetComponent<CarCameraValue>(), nullptr);
    EXPECT_NE(car.GetComponent<CarHupe>()->HupeSource.Get(), nullptr);
    EXPECT_NE(car.GetComponent<OverrideCarFlameSound>(), nullptr);
    EXPECT_EQ(car.GetComponentsInChildren<WheelCollider>().size(), 4u);
    const std::vector<GameObject*> bodies = Bodies(car);
    // Must hold before front() is called below, which is undefined on an empty vector.
    ASSERT_FALSE(bodies.empty());
    auto data = Resources::Of(d.engine).LoadData<GameData>(GameData::kResourcePath);
    // The id serves directly as an index into CarList, so the name asked for has to be in the
    // catalogue.
    const Color stock = data->CarList[static_cast<size_t>(data->GetCarIdFromName("Ronin"))].StockCarColor.carBodyColor;
    const auto& paint = bodies.front()->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(paint && paint->HasProperty("_Color"));
    EXPECT_EQ(paint->GetColor("_Color").r, stock.r);
    // In a single-player drive the car has dropped its name tag and network identity.
    d.Steps(2);
    // `car` was taken before the two steps and is still used: the car object stays, only these
    // parts of it go.
    EXPECT_EQ(car.Find(CarTemplates::kNameTagName), nullptr);
    EXPECT_EQ(car.GetComponent<NetworkView>(), nullptr);
    EXPECT_EQ(car.GetComponent<CarNetworkSync>(), nullptr);
}

TEST(CarTemplates, AMenuCarIsTheSameBodyStandingStill) {
    Drive d("Bison");
    auto tpl = Resources::Of(d.engine).LoadTemplate(std::string(CarTemplates::kMenuVehiclesFolder) + "Bison");
    // The menu car stands in the same engine as the driven Bison, so each lookup below starts from
    // one car's own object and cannot pick up the other's parts.
    GameObject* menuCar = tpl->Instantiate(d.engine);
    EXPECT_NE(menuCar->GetComponent<IsMenu>(), nullptr);
    EXPECT_EQ(menuCar->GetComponent<CarNameHolder>()->CarName, "Bison");
    EXPECT_EQ(menuCar->GetComponentInChildren<Rigidbody>(true), nullptr);
    EXPECT_EQ(menuCar->GetComponentInChildren<CarController>(true), nullptr);
    EXPECT_EQ(Bodies(*menuCar).size(), Bodies(d.car->gameObject()).size());
}

TEST(CarTemplates, TheCarsHandleDifferently) {
    const std::vector<CarTemplates::CarModel> models = CarTemplates::Models();
    // A set drops duplicates, so its size equals the number of models only if no two share both
    // mass and torque. Two alike among eight would leave seven entries; sharing just the mass is
    // allowed.
    std::set<std::pair<float, float>> massAndTorque;
    for (const auto& s : models) massAndTorque.insert({s.blueprint.mass, s.blueprint.drivetrain.maxEngineTorque});
    EXPECT_EQ(massAndTorque.size(), models.size());
    auto find = [&](const std::string& n) { return CarTemplates::ModelFor(n); };
    float lightest = 1e9f, heaviest = 0.0f;
    for (const auto& s : models) {
        lightest = std::min(lightest, s.blueprint.mass);
        heaviest = std::max(heaviest, s.blueprint.mass);
        // Checks both directions: Dune must be marked as an off-roader and no other car may be.
        EXPECT_EQ(s.offRoad, s.name == "Dune") << s.name;
    }
    // Exact comparison works because `heaviest` is a copy of one of these same masses, with no
    // arithmetic in between.
    EXPECT_EQ(find("Bison").blueprint.mass, heaviest);
    EXPECT_LT(find("Kestrel").blueprint.mass, find("Ronin").blueprint.mass);
    EXPECT_EQ(find("Kestrel").steering, SetupBehaviour::SteeringType::high);
    EXPECT_GT(find("Dune").blueprint.suspensionDistance, find("Vortex").blueprint.suspensionDistance);
    // A name the models do not know still gets a drivable car under that name.
    EXPECT_EQ(find("Prototype").name, "Prototype");
}

TEST(CarTemplates, TheSupercarRunsPastTwoHundredAndFiftyOnTheFlat) {
    Drive d("Vortex");
    // The car is spawned slightly above the ground, so 50 steps let it settle before it
    // accelerates.
    d.Seconds(1.0);
    // Gives up after 40 s, which is 2,000 steps, and returns either way, so the speed check below
    // decides. The target is 1 km/h above the checked limit. Even 40 s at 251 km/h, about 69.7
    // m/s, covers some 2,790 m, less than the 3,000 m from the start to the edge of the ground.
    d.AccelerateTo(251.0f, 40.0);
    EXPECT_GT(d.car->speed(), 250.0f);
    EXPECT_TRUE(d.car->isGrounded());
}

}  // namespace
}  // namespace smk
