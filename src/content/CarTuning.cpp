/*
 * Turns JSON text holding one entry per car into tuned car models, and a model back into such an
 * entry. Load fetches the text and passes it to Tuned with the built-in models; Tuned parses it
 * and gives each car's entry to ApplyEntry, which sends field after field through ApplyField.
 * EntryOf goes the other way. Both directions share the table in NumberFields, so a number added
 * there is read and written alike. Problems travel back as text, and Load writes them to the log
 * as warnings.
 */
#include "content/CarTuning.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

namespace smk::CarTuning {

namespace {

using nlohmann::json;
using CarTemplates::CarModel;

// A number field of the blueprint; `positive` ones must be above zero.
struct NumberField {
    const char* name;
    // Returns a reference into the blueprint it is given, so one function serves both to set the
    // field and to read it. The reference is good only as long as that blueprint lives.
    std::function<float&(CarBlueprint&)> ref;
    // When false, zero and negative numbers are accepted too.
    bool positive;
};

// The list is built on the first call and then kept, which lets FindNumber hand out pointers into
// it. Keys are flat even where the blueprint nests: "driftFrontGrip" reaches drift.frontGrip.
const std::vector<NumberField>& NumberFields() {
    // clang-format off
    static const std::vector<NumberField> kFields{
        {"mass", [](CarBlueprint& b) -> float& { return b.mass; }, true},
        {"centerOfMassHeight", [](CarBlueprint& b) -> float& { return b.centerOfMassHeight; }, true},
        {"centerOfMassForward", [](CarBlueprint& b) -> float& { return b.centerOfMassForward; }, false},
        {"groundClearance", [](CarBlueprint& b) -> float& { return b.groundClearance; }, true},
        {"wheelbase", [](CarBlueprint& b) -> float& { return b.wheelbase; }, true},
        {"frontTrack", [](CarBlueprint& b) -> float& { return b.frontTrack; }, true},
        {"rearTrack", [](CarBlueprint& b) -> float& { return b.rearTrack; }, true},
        {"wheelRadius", [](CarBlueprint& b) -> float& { return b.wheelRadius; }, true},
        {"wheelMass", [](CarBlueprint& b) -> float& { return b.wheelMass; }, true},
        {"suspensionDistance", [](CarBlueprint& b) -> float& { return b.suspensionDistance; }, true},
        {"springFrequency", [](CarBlueprint& b) -> float& { return b.springFrequency; }, true},
        {"dampingRatio", [](CarBlueprint& b) -> float& { return b.dampingRatio; }, true},
        {"loadSensitivity", [](CarBlueprint& b) -> float& { return b.loadSensitivity; }, false},
        {"referenceLoad", [](CarBlueprint& b) -> float& { return b.referenceLoad; }, true},
        {"lsdLockTorque", [](CarBlueprint& b) -> float& { return b.lsdLockTorque; }, false},
        {"lsdMaxBias", [](CarBlueprint& b) -> float& { return b.lsdMaxBias; }, false},
        {"frontDriveShare", [](CarBlueprint& b) -> float& { return b.frontDriveShare; }, false},
        {"maxEngineTorque", [](CarBlueprint& b) -> float& { return b.drivetrain.maxEngineTorque; }, true},
        {"maxEngineRPM", [](CarBlueprint& b) -> float& { return b.drivetrain.maxEngineRPM; }, true},
        {"finalRatio", [](CarBlueprint& b) -> float& { return b.drivetrain.finalRatio; }, true},
        {"reverseGearRatio", [](CarBlueprint& b) -> float& { return b.drivetrain.reverseGearRatio; }, true},
        {"gearShiftUpRPM", [](CarBlueprint& b) -> float& { return b.drivetrain.gearShiftUpRPM; }, true},
        {"gearShiftDownRPM", [](CarBlueprint& b) -> float& { return b.drivetrain.gearShiftDownRPM; }, true},
        {"maxspeed", [](CarBlueprint& b) -> float& { return b.maxspeed; }, true},
        {"brakeTorque", [](CarBlueprint& b) -> float& { return b.brakeTorque; }, true},
        {"handbrakeTorque", [](CarBlueprint& b) -> float& { return b.handbrakeTorque; }, true},
        {"absSlipShare", [](CarBlueprint& b) -> float& { return b.absSlipShare; }, true},
        {"antiRollFront", [](CarBlueprint& b) -> float& { return b.antiRollFront; }, false},
        {"antiRollRear", [](CarBlueprint& b) -> float& { return b.antiRollRear; }, false},
        {"dragCoefficient", [](CarBlueprint& b) -> float& { return b.dragCoefficient; }, false},
        {"downforce", [](CarBlueprint& b) -> float& { return b.downforce; }, false},
        {"driftFrontGrip", [](CarBlueprint& b) -> float& { return b.drift.frontGrip; }, true},
        {"driftRearGrip", [](CarBlueprint& b) -> float& { return b.drift.rearGrip; }, true},
        {"driftCounterSteer", [](CarBlueprint& b) -> float& { return b.drift.counterSteer; }, false},
        {"driftFrontDrive", [](CarBlueprint& b) -> float& { return b.drift.frontDrive; }, false},
        {"driftSpeedKeep", [](CarBlueprint& b) -> float& { return b.drift.speedKeep; }, false},
        {"driftPathFollow", [](CarBlueprint& b) -> float& { return b.drift.pathFollow; }, false},
    };
    // clang-format on
    return kFields;
}

// A drive type that is neither front nor all comes out as "rear", so a new type needs a case here
// and in ParseDrive.
const char* DriveName(DriveType d) {
    return d == DriveType::FrontWheel ? "front" : d == DriveType::AllWheel ? "all" : "rear";
}

// The match is exact, case included, and `d` keeps its value when the word is not known.
bool ParseDrive(const std::string& s, DriveType& d) {
    if (s == "rear") d = DriveType::RearWheel;
    else if (s == "front") d = DriveType::FrontWheel;
    else if (s == "all") d = DriveType::AllWheel;
    else return false;
    return true;
}

const char* DifferentialName(CarBlueprint::Differential d) {
    return d == CarBlueprint::Differential::LimitedSlip ? "limitedSlip" : "open";
}

bool ParseDifferential(const std::string& s, CarBlueprint::Differential& d) {
    if (s == "open") d = CarBlueprint::Differential::Open;
    else if (s == "limitedSlip") d = CarBlueprint::Differential::LimitedSlip;
    else return false;
    return true;
}

// A float as the short decimal it was written as (0.85, not 0.8500000238).
double Written(float f) {
    char text[32];
    // Six significant digits drop the noise of widening a float: 0.85f prints as "0.85" and is
    // read back as the double nearest to that. A longer value is rounded, so 1234.567 becomes
    // 1234.57.
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(f));
    return std::strtod(text, nullptr);
}

const NumberField* FindNumber(const std::string& name) {
    for (const NumberField& f : NumberFields()) {
        if (name == f.name) return &f;
    }
    // Null is no error yet: ApplyField goes on to the fields that are not plain numbers.
    return nullptr;
}

// Whole numbers and decimals both pass, but a number in quotes does not. With `positive` set, 0 is
// refused, so "mass" cannot be 0 while "downforce" can.
bool GoodNumber(const json& v, bool positive) {
    if (!v.is_number()) return false;
    const double x = v.get<double>();
    return std::isfinite(x) && (!positive || x > 0.0);
}

// One field onto the blueprint; false with the reason when the field or its value is not right.
bool ApplyField(const std::string& key, const json& v, CarBlueprint& b, std::string& error) {
    if (const NumberField* f = FindNumber(key)) {
        if (!GoodNumber(v, f->positive)) {
            error = "\"" + key + "\" must be a " + (f->positive ? "number above 0" : "number");
            return false;
        }
        f->ref(b) = v.get<float>();
        return true;
    }
    if (key == "gearRatios") {
        if (!v.is_array() || v.empty()) {
            error = "\"gearRatios\" must be a list of numbers above 0";
            return false;
        }
        // Collected aside so that a bad ratio halfway leaves the blueprint's list untouched. On
        // success the whole list is replaced, so the number of gears may change with it.
        std::vector<float> ratios;
        for (const json& r : v) {
            if (!GoodNumber(r, true)) {
                error = "\"gearRatios\" must be a list of numbers above 0";
                return false;
            }
            ratios.push_back(r.get<float>());
        }
        b.drivetrain.gearRatios = std::move(ratios);
        return true;
    }
    if (key == "drive") {
        // The type test must come first, because get<std::string>() throws on a value that is not
        // a string.
        if (!v.is_string() || !ParseDrive(v.get<std::string>(), b.drive)) {
            error = "\"drive\" must be \"rear\", \"front\" or \"all\"";
            return false;
        }
        return true;
    }
    if (key == "differential") {
        if (!v.is_string() || !ParseDifferential(v.get<std::string>(), b.differential)) {
            error = "\"differential\" must be \"open\" or \"limitedSlip\"";
            return false;
        }
        return true;
    }
    if (key == "useTurbo" || key == "useNOS") {
        // Nothing is converted: 1 or "true" is refused.
        if (!v.is_boolean()) {
            error = "\"" + key + "\" must be true or false";
            return false;
        }
        (key == "useTurbo" ? b.useTurbo : b.useNOS) = v.get<bool>();
        return true;
    }
    // A misspelt key ends up here, and ApplyEntry then drops the car's whole entry.
    error = "unknown field \"" + key + "\"";
    return false;
}

}  // namespace

bool ApplyEntry(const json& entry, CarModel& model, std::string& error) {
    if (!entry.is_object()) {
        error = "the entry is not an object of named fields";
        return false;
    }
    // Fields go onto a copy, so an entry counts in full or not at all. With {"mass": 1200,
    // "wheelbase": 0} the mass is set on the copy, the wheelbase fails, and the model keeps its
    // old mass too. Fields left out keep their present values, and an empty object succeeds
    // without changing anything.
    CarBlueprint b = model.blueprint;
    for (const auto& [key, value] : entry.items()) {
        if (!ApplyField(key, value, b, error)) return false;
    }
    model.blueprint = std::move(b);
    return true;
}

json EntryOf(const CarModel& model) {
    // A copy is needed because the table's functions take a blueprint that is not const.
    CarBlueprint b = model.blueprint;
    json e = json::object();
    for (const NumberField& f : NumberFields()) e[f.name] = Written(f.ref(b));
    // The fields from here on are outside the number table, so each must be kept in step by hand
    // with its branch in ApplyField.
    json ratios = json::array();
    for (float r : b.drivetrain.gearRatios) ratios.push_back(Written(r));
    e["gearRatios"] = ratios;
    e["drive"] = DriveName(b.drive);
    e["differential"] = DifferentialName(b.differential);
    e["useTurbo"] = b.useTurbo;
    e["useNOS"] = b.useNOS;
    return e;
}

std::vector<CarModel> Tuned(const std::string& text, const std::vector<CarModel>& builtIn,
                            std::vector<std::string>& problems) {
    // Starting from the built-in models means each early return already holds a full list, in the
    // same order and of the same length.
    std::vector<CarModel> models = builtIn;
    if (text.empty()) {
        problems.push_back("no tuning file: every car drives on its built-in values");
        return models;
    }
    // The last argument turns parse exceptions off; broken text gives a discarded value instead,
    // which the next test catches.
    const json doc = json::parse(text, nullptr, false);
    // The order matters: `doc` is const, and reading a missing key from a const object is
    // undefined, so contains() has to come before the lookup.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains(kCarsKey) || !doc[kCarsKey].is_object()) {
        problems.push_back(std::string("the file is not JSON with a \"") + kCarsKey +
                           "\" object: every car drives on its built-in values");
        return models;
    }
    const json& cars = doc[kCarsKey];
    for (CarModel& m : models) {
        // The loop runs over the models, not the file, so an entry whose name matches no model is
        // passed over without a message.
        if (!cars.contains(m.name)) {
            problems.push_back(m.name + " has no entry: it drives on its built-in values");
            continue;
        }
        std::string error;
        // A bad entry costs only its own car, and the loop carries on. ApplyEntry stops at the
        // first bad field, so a car adds at most one line to `problems`.
        if (!ApplyEntry(cars[m.name], m, error)) {
            problems.push_back(m.name + ": " + error + "; it drives on its built-in values");
        }
    }
    return models;
}

std::vector<CarModel> Load(Engine& engine) {
    Resources& resources = Resources::Of(engine);
    const auto asset = resources.LoadText(kResourcePath);
    std::vector<std::string> problems;
    // A null asset becomes empty text, which Tuned reports as a missing file.
    std::vector<CarModel> models = Tuned(asset ? asset->text : std::string(), CarTemplates::Models(), problems);
    // Used only to say in the warnings which file is meant.
    const std::string where = resources.assetsRoot().empty() ? std::string("(no assets folder)")
                                                             : resources.assetsRoot() + "/" + kResourcePath + ".json";
    for (const std::string& p : problems) engine.log().Warning("Car tuning " + where + ": " + p);
    return models;
}

}  // namespace smk::CarTuning
