// Each catalogue car's tuning comes from assets/CarTuning.json: every catalogue car has an entry
// there with every named field, it loads, it agrees with the car's built-in values (the fallback
// drives the same car), and the file's values reach the built car. A missing file, a file that is
// not JSON, a car without an entry or an entry with a bad field leaves that car (or every car) on
// its built-in values, and the log names the car and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "car_test_scene.h"
#include "content/CarTuning.h"
#include "vehicle/WheelCollider.h"

namespace smk {
namespace {

using nlohmann::json;

const std::string kAssets = std::string(SMK_SOURCE_DIR) + "/assets";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> CatalogueNames() {
    const json catalogue = json::parse(ReadFile(kAssets + "/catalogue.json"));
    std::vector<std::string> names;
    for (const json& car : catalogue["CarList"]) names.push_back(car["CarName"].get<std::string>());
    return names;
}

TEST(CarTuning, EveryCatalogueCarHasAFullEntryThatAgreesWithItsBuiltInValues) {
    const json doc = json::parse(ReadFile(kAssets + "/CarTuning.json"));
    const json& cars = doc[CarTuning::kCarsKey];
    const std::vector<std::string> names = CatalogueNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(cars.contains(name));
        const CarTemplates::CarModel builtIn = CarTemplates::ModelFor(name);
        ASSERT_EQ(builtIn.name, name);  // a catalogue car the models do not know would borrow another's
        CarTemplates::CarModel tuned = builtIn;
        std::string error;
        ASSERT_TRUE(CarTuning::ApplyEntry(cars[name], tuned, error)) << error;
        const json every = CarTuning::EntryOf(builtIn);
        for (const auto& [field, value] : every.items()) {
            ASSERT_TRUE(cars[name].contains(field)) << field;
        }
        EXPECT_EQ(CarTuning::EntryOf(tuned), every);
    }
    std::vector<std::string> problems;
    CarTuning::Tuned(ReadFile(kAssets + "/CarTuning.json"), CarTemplates::Models(), problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The file's own numbers on the spawned car (a copy of the file with one car changed, so the
// test does not only see values the built-in ones would give too).
TEST(CarTuning, TheFilesValuesReachTheBuiltCar) {
    json doc = json::parse(ReadFile(kAssets + "/CarTuning.json"));
    json& kestrel = doc[CarTuning::kCarsKey]["Kestrel"];
    kestrel["mass"] = 1234.0;
    kestrel["brakeTorque"] = 2222.0;
    kestrel["absSlipShare"] = 0.7;
    kestrel["maxspeed"] = 199.0;
    kestrel["maxEngineTorque"] = 301.0;
    kestrel["wheelRadius"] = 0.32;
    kestrel["drive"] = "all";
    struct Probe : car_test::Drive {
        explicit Probe(const std::string& text) : Drive("Nimbus") {
            Resources::Of(engine).RegisterText(CarTuning::kResourcePath, text);
            CarTemplates::Register(engine);
        }
    } probe(doc.dump());
    auto tpl = Resources::Of(probe.engine).LoadTemplate(std::string(CarTemplates::kCarsFolder) + "Kestrel");
    ASSERT_NE(tpl, nullptr);
    CarController* car = VehicleRegistry::Of(probe.engine).SpawnPlayerVehicle(*tpl, {20, 0.05f, 0}, Quaternion::identity);
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->rigidbody()->mass(), 1234.0f);
    EXPECT_FLOAT_EQ(car->brakeTorque, 2222.0f);
    EXPECT_FLOAT_EQ(car->absSlipShare, 0.7f);
    EXPECT_FLOAT_EQ(car->maxspeed, 199.0f);
    EXPECT_FLOAT_EQ(car->drivetrain.maxEngineTorque, 301.0f);
    int driven = 0;
    for (const CarWheel& w : car->wheels) {
        EXPECT_FLOAT_EQ(w.collider->radius, 0.32f);
        driven += w.power ? 1 : 0;
    }
    EXPECT_EQ(driven, 4);
}

struct BadTuning {
    const char* what;
    std::string text;
    bool everyCar;        // every car falls back, or only Kestrel
    const char* mention;  // what the problem line names
};

std::string WithKestrelField(const std::string& field, const json& value) {
    json doc = json::parse(ReadFile(kAssets + "/CarTuning.json"));
    doc[CarTuning::kCarsKey]["Kestrel"][field] = value;
    return doc.dump();
}

std::string WithoutKestrel() {
    json doc = json::parse(ReadFile(kAssets + "/CarTuning.json"));
    doc[CarTuning::kCarsKey].erase("Kestrel");
    return doc.dump();
}

TEST(CarTuning, ABadOrMissingFileLeavesTheCarsOnTheirBuiltInValuesAndSaysWhich) {
    const std::vector<BadTuning> cases{
        {"no file", "", true, "no tuning file"},
        {"not JSON", "{ \"Cars\": { \"Kestrel\": ", true, "not JSON"},
        {"no cars", "{\"Trucks\": {}}", true, "\"Cars\""},
        {"a car left out", WithoutKestrel(), false, "Kestrel has no entry"},
        {"an unknown field", WithKestrelField("masss", 900.0), false, "unknown field \"masss\""},
        {"a word for a number", WithKestrelField("mass", "heavy"), false, "\"mass\""},
        {"a mass below zero", WithKestrelField("mass", -5.0), false, "\"mass\""},
        {"an unknown drive", WithKestrelField("drive", "sideways"), false, "\"drive\""},
        {"no gears", WithKestrelField("gearRatios", json::array()), false, "\"gearRatios\""},
        {"a number for a switch", WithKestrelField("useNOS", 1), false, "\"useNOS\""},
    };
    const std::vector<CarTemplates::CarModel> builtIn = CarTemplates::Models();
    for (const BadTuning& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        const auto tuned = CarTuning::Tuned(c.text, builtIn, problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().find(c.mention), std::string::npos) << problems.front();
        EXPECT_NE(problems.front().find("built-in"), std::string::npos) << problems.front();
        if (!c.everyCar) {
            EXPECT_NE(problems.front().find("Kestrel"), std::string::npos) << problems.front();
        }
        ASSERT_EQ(tuned.size(), builtIn.size());
        for (size_t i = 0; i < tuned.size(); ++i) {
            EXPECT_EQ(CarTuning::EntryOf(tuned[i]), CarTuning::EntryOf(builtIn[i])) << tuned[i].name;
        }
    }
}

// An entry with a bad field changes nothing of its car, not even the fields before the bad one.
TEST(CarTuning, ABadEntryIsTakenWholeOrNotAtAll) {
    CarTemplates::CarModel model = CarTemplates::ModelFor("Bison");
    const json before = CarTuning::EntryOf(model);
    std::string error;
    EXPECT_FALSE(CarTuning::ApplyEntry(json{{"brakeTorque", 100.0}, {"mass", "heavy"}}, model, error));
    EXPECT_EQ(CarTuning::EntryOf(model), before);
    EXPECT_TRUE(CarTuning::ApplyEntry(json{{"brakeTorque", 100.0}}, model, error));
    EXPECT_FLOAT_EQ(model.blueprint.brakeTorque, 100.0f);
}

// Through the engine: the log line names the file it looked for.
TEST(CarTuning, AMissingFileIsNamedInTheLog) {
    Engine engine({1, false});
    const std::string folder = std::string(SMK_SOURCE_DIR) + "/tests/content";
    Resources::Of(engine).SetAssetsRoot(folder);
    const auto models = CarTuning::Load(engine);
    EXPECT_EQ(models.size(), CarTemplates::Models().size());
    EXPECT_TRUE(engine.log().Contains(folder + "/CarTuning.json")) << "no line names the file";
    EXPECT_TRUE(engine.log().Contains("built-in values"));
}

}  // namespace
}  // namespace smk
