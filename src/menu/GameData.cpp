/*
 * Turns the catalogue's JSON text into the lists of cars and drivers. Register leaves a loader
 * with the resources, which calls LoadFile and, through it, FromJson. Below that, small readers
 * check one field each and throw an exception that names the place. FromJson catches it and
 * returns null with the message, so a half-filled catalogue never reaches the caller.
 */
#include "menu/GameData.h"

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace smk {

using nlohmann::json;

// The search goes on after a match, so with the same name at 2 and 5 the result is 5. A result of
// 0 can mean the first car or no match, and the caller cannot tell which.
int GameData::GetCarIdFromName(const std::string& carName) const {
    int found = 0;
    for (size_t i = 0; i < CarList.size(); ++i)
        if (CarList[i].CarName == carName) found = static_cast<int>(i);
    return found;
}

// Overwrites the levels of every entry: car 3 gets level 3, driver 3 gets level 6.
void GameData::SetCarlevelRequiredByIndex() {
    for (size_t i = 0; i < CarList.size(); ++i) CarList[i].LevelRequired = static_cast<int32_t>(i);
    for (size_t i = 0; i < DriverList.size(); ++i) DriverList[i].LevelRequired = static_cast<int32_t>(2 * i);
}

// Overwrites the prices of every entry: entry 0 becomes free and entry 2 costs 124000.
void GameData::SetCarPriceByIndex() {
    for (size_t i = 0; i < CarList.size(); ++i) CarList[i].Price = static_cast<int32_t>(i) * kPriceStep;
    for (size_t i = 0; i < DriverList.size(); ++i) DriverList[i].Price = static_cast<int32_t>(i) * kPriceStep;
}

namespace {

// Reading helpers that name the offending place; they throw a message the caller turns into an error.
struct Where {
    std::string path;
    // Never returns, so the readers can use a value after its check without an else branch.
    [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(path + ": " + what); }
};

// The reference points into the parsed tree and is valid only as long as the root in FromJson
// lives.
const json& Field(const json& obj, const char* name, const Where& w) {
    auto it = obj.find(name);
    if (it == obj.end()) w.Fail(std::string("missing field \"") + name + "\"");
    return *it;
}

std::string ReadName(const json& obj, const char* name, const Where& w) {
    const json& v = Field(obj, name, w);
    if (!v.is_string() || v.get<std::string>().empty()) w.Fail(std::string("\"") + name + "\" must be a non-empty text");
    return v.get<std::string>();
}

// Numbers written with a fraction, even 5.0, are refused. The value is read as 64 bits and
// range-checked before the cast, so 3000000000 gives an error instead of wrapping to a negative
// count.
int32_t ReadCount(const json& obj, const char* name, const Where& w) {
    const json& v = Field(obj, name, w);
    if (!v.is_number_integer()) w.Fail(std::string("\"") + name + "\" must be a whole number");
    long long n = v.get<long long>();
    if (n < 0 || n > std::numeric_limits<int32_t>::max())
        w.Fail(std::string("\"") + name + "\" must be between 0 and 2147483647");
    return static_cast<int32_t>(n);
}

bool ReadFlag(const json& obj, const char* name, const Where& w) {
    const json& v = Field(obj, name, w);
    if (!v.is_boolean()) w.Fail(std::string("\"") + name + "\" must be true or false");
    return v.get<bool>();
}

// Only an absent field keeps the value already in `out`; a field that is present but malformed,
// null included, is an error.
void ReadColor(const json& obj, const char* name, Color& out, const Where& w) {
    auto it = obj.find(name);
    if (it == obj.end()) return;  // keeps the new-record value
    const json& v = *it;
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        w.Fail(std::string("\"") + name + "\" must be a list of 3 or 4 numbers");
    // Alpha starts at 1, so [0.2, 0.4, 0.6] gives an opaque colour and only a fourth number
    // changes it.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        // The type is tested first, because get<double> on a text would throw the JSON library's
        // own message, without the place.
        if (!v[i].is_number() || v[i].get<double>() < 0.0 || v[i].get<double>() > 1.0)
            w.Fail(std::string("\"") + name + "\" channels must be numbers from 0 to 1");
        c[i] = v[i].get<float>();
    }
    out = Color(c[0], c[1], c[2], c[3]);
}

// Every part of the livery is optional: what the file leaves out keeps the value of a newly made
// CarBodyColor.
CarBodyColor ReadLivery(const json& car, const Where& w) {
    CarBodyColor livery;
    auto it = car.find("StockCarColor");
    if (it == car.end()) return livery;
    if (!it->is_object()) w.Fail("\"StockCarColor\" must be an object");
    Where lw{w.path + ".StockCarColor"};
    const json& l = *it;
    ReadColor(l, "carBodyColor", livery.carBodyColor, lw);
    ReadColor(l, "specularColor", livery.specularColor, lw);
    ReadColor(l, "reflectionColor", livery.reflectionColor, lw);
    ReadColor(l, "smokeColor", livery.smokeColor, lw);
    ReadColor(l, "glassColor", livery.glassColor, lw);
    ReadColor(l, "rimColor", livery.rimColor, lw);
    ReadColor(l, "nosColor", livery.nosColor, lw);
    ReadColor(l, "neonColor", livery.neonColor, lw);
    if (l.contains("opaqueLevel")) livery.opaqueLevel = ReadCount(l, "opaqueLevel", lw);
    if (l.contains("flakeLevel")) livery.flakeLevel = ReadCount(l, "flakeLevel", lw);
    if (l.contains("metallicGlossLevel")) {
        const json& m = l["metallicGlossLevel"];
        if (!m.is_number() || m.get<double>() < 0 || m.get<double>() > 1)
            lw.Fail("\"metallicGlossLevel\" must be a number from 0 to 1");
        livery.metallicGlossLevel = m.get<float>();
    }
    // Comes after all the reads, since a colour in the file may bring an alpha of its own.
    livery.ForceOpaqueAlphas();
    return livery;
}

// The name is read first so that later errors can carry it, in the form: CarList[3] (name):
// missing field "Price".
CarClass ReadCar(const json& car, const Where& w) {
    if (!car.is_object()) w.Fail("must be an object");
    CarClass c;
    c.CarName = ReadName(car, "CarName", w);
    Where named{w.path + " (" + c.CarName + ")"};
    c.Price = ReadCount(car, "Price", named);
    c.LevelRequired = ReadCount(car, "LevelRequired", named);
    c.Unlocked = ReadFlag(car, "Unlocked", named);
    if (car.contains("carFov")) {
        const json& f = car["carFov"];
        // Both ends are excluded: 0 and 180 are refused. Without the field the car keeps
        // kNewEntryFov, 30 degrees.
        if (!f.is_number() || f.get<double>() <= 0 || f.get<double>() >= 180)
            named.Fail("\"carFov\" must be a number of degrees between 0 and 180");
        c.carFov = f.get<float>();
    }
    c.StockCarColor = ReadLivery(car, named);
    return c;
}

DriverClass ReadDriver(const json& d, const Where& w) {
    if (!d.is_object()) w.Fail("must be an object");
    DriverClass out;
    out.DriverName = ReadName(d, "DriverName", w);
    Where named{w.path + " (" + out.DriverName + ")"};
    out.Price = ReadCount(d, "Price", named);
    out.LevelRequired = ReadCount(d, "LevelRequired", named);
    out.Unlocked = ReadFlag(d, "Unlocked", named);
    return out;
}

}  // namespace

std::shared_ptr<GameData> GameData::FromJson(const std::string& text, std::string& error) {
    // The last argument switches the parser's exceptions off, so bad syntax comes back as a
    // discarded value and is handled before the try block.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    try {
        if (!root.is_object()) Where{"catalogue"}.Fail("must be a JSON object");
        auto data = std::make_shared<GameData>();
        if (root.contains("SeasonName")) data->SeasonName = ReadName(root, "SeasonName", Where{"catalogue"});
        const json& cars = Field(root, "CarList", Where{"catalogue"});
        const json& drivers = Field(root, "DriverList", Where{"catalogue"});
        // Index 0 is the default entry and the answer for an unknown name, so an empty list cannot
        // be accepted.
        if (!cars.is_array() || cars.empty()) Where{"CarList"}.Fail("must be a list with at least one car");
        if (!drivers.is_array() || drivers.empty()) Where{"DriverList"}.Fail("must be a list with at least one driver");
        // Entries are appended in file order because the index is the ID; moving an entry in the
        // file changes its ID. One bad entry fails the whole load.
        for (size_t i = 0; i < cars.size(); ++i)
            data->CarList.push_back(ReadCar(cars[i], Where{"CarList[" + std::to_string(i) + "]"}));
        for (size_t i = 0; i < drivers.size(); ++i)
            data->DriverList.push_back(ReadDriver(drivers[i], Where{"DriverList[" + std::to_string(i) + "]"}));
        return data;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<GameData> GameData::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": the catalogue file cannot be read";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string why;
    auto data = FromJson(ss.str(), why);
    if (!data) error = path + ": " + why;
    return data;
}

// The loader runs later than this call, so it holds its own copy of the path and a plain pointer
// to the engine's log, which has to outlive it. A failed load is logged and yields null.
void GameData::Register(Engine& engine, const std::string& path) {
    Log* log = &engine.log();
    Resources::Of(engine).RegisterData<GameData>(kResourcePath, [path, log]() -> std::shared_ptr<GameData> {
        std::string error;
        auto data = LoadFile(path, error);
        if (!data) log->Error("Catalogue not loaded: " + error);
        return data;
    });
}

}  // namespace smk
