/*
 * Adds commands and queries to a ScriptRunner, each a lambda over a function in the anonymous
 * namespace. A command returns an empty string when it worked and otherwise the reason it did not;
 * a query returns an Answer. Objects are looked up by name on each call, so nothing is held
 * between two verbs.
 */
#include "content/BoxVerbs.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/script/ScriptRunner.h"
#include "menu/MainMenuManager.h"
#include "stunts/FracturableObject.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

namespace {
using Args = ScriptRunner::Args;
using Answer = ScriptRunner::Answer;

constexpr float kKmhToMs = 1.0f / 3.6f;
constexpr float kLift = 0.05f;

// Accepts a text only if all of it is one finite number: "12.5" gives 12.5, while "12m" is read up
// to 2 of its 3 characters and gives nothing, as do "inf" and "nan". std::stof throws on text
// without a number or out of range, and the catch turns that into the same empty result.
std::optional<float> Number(const std::string& text) {
    try {
        size_t used = 0;
        const float v = std::stof(text, &used);
        if (used != text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// car-toward OBJECT DIST KMH: the player's car DIST metres behind the object along its forward
// (props and boxes face along their road), heading at it, moving at KMH.
std::string Toward(Engine& e, const Args& a) {
    CarController* car = VehicleRegistry::Of(e).playerVehicle();
    if (!car || !car->rigidbody()) return "there is no player car";
    GameObject* target = e.Find(a[0]);
    if (!target) return "no active object " + a[0];
    const auto dist = Number(a[1]), kmh = Number(a[2]);
    if (!dist || !kmh) return "car-toward needs OBJECT DIST KMH with numbers";
    Vector3 ahead = target->transform().forward();
    ahead.y = 0.0f;
    // With the height removed, an object facing straight up or down leaves a zero vector that has
    // no direction, so world forward stands in for it.
    ahead = ahead.Magnitude() > 0.0f ? ahead.Normalized() : Vector3::forward;
    // For an object at z 100 facing +z, DIST 20 puts the car at z 80 with yaw 0, and KMH 36 sets
    // it moving at 10 m/s along +z.
    Vector3 at = target->transform().position() - ahead * *dist;
    // The height is fixed just above y 0 whatever the object's own height, so the verb suits
    // objects on ground at that level.
    at.y = kLift;
    Rigidbody& body = *car->rigidbody();
    body.SetPosition(at);
    body.SetRotation(Quaternion::Euler(0.0f, std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg, 0.0f));
    // Spin left over from earlier driving would turn the car off its heading.
    body.SetAngularVelocity(Vector3::zero);
    body.SetVelocity(ahead * (*kmh * kKmhToMs));
    return {};
}

// Searches inactive objects too, because a broken prop may be hidden.
Answer Broken(Engine& e, const Args& a) {
    GameObject* g = e.FindIncludingInactive(a[0]);
    FracturableObject* prop = g ? g->GetComponent<FracturableObject>() : nullptr;
    if (!prop) return Answer::Fail("no breakable prop " + a[0]);
    return Answer::Of(prop->broken());
}

// prop-break NAME: the prop breaks as if a neighbour's blast reached it (nothing pushes its pieces).
std::string Break(Engine& e, const Args& a) {
    GameObject* g = e.Find(a[0]);
    FracturableObject* prop = g ? g->GetComponent<FracturableObject>() : nullptr;
    if (!prop) return "no standing breakable prop " + a[0];
    prop->Fracture(Vector3::zero, Vector3::zero);
    return {};
}

// set-active OBJECT on|off: shows or hides a whole object (measuring a view with and without it).
std::string SetActive(Engine& e, const Args& a) {
    GameObject* g = e.FindIncludingInactive(a[0]);
    if (!g) return "no object " + a[0];
    if (a[1] != "on" && a[1] != "off") return "set-active takes on or off";
    g->SetActive(a[1] == "on");
    return {};
}

Answer BrokenCount(Engine& e) {
    long long n = 0;
    for (const FracturableObject* f : e.FindObjectsOfType<FracturableObject>(true)) n += f->broken() ? 1 : 0;
    return Answer::Of(n);
}

// box-contents money N | car NAME: the menu's box holds only that (the shipped look of its kind).
std::string Contents(const Args& a) {
    MainMenuManager* menu = MainMenuManager::Instance;
    if (!menu) return "the menu is not open";
    MisteryBoxContent c;
    if (a[0] == "money") {
        const auto coins = Number(a[1]);
        if (!coins) return "box-contents money needs a number";
        c.ContentType = MisteryBoxContentType::Money;
        // The cast cuts off a fraction, and the text is made from the cut value so that both
        // agree: 250.9 gives 250 coins and "+250$".
        c.ContentMoney = static_cast<std::int32_t>(*coins);
        c.Description = "+" + FormatN0(static_cast<long long>(c.ContentMoney)) + "$";
    } else if (a[0] == "car") {
        c.ContentType = MisteryBoxContentType::Car;
        c.ContentCarName = a[1];
        c.Description = a[1];
    } else {
        return "box-contents takes money N or car NAME";
    }
    // Takes the look from the box's present contents: the first money entry for money, the entry
    // with the same name for a car. Money keeps the text made above, since it names the requested
    // amount. A car that matches nothing keeps its name as the description.
    for (const MisteryBoxContent& shipped : menu->MisteryBoxContents) {
        if (shipped.ContentType != c.ContentType) continue;
        if (c.ContentType == MisteryBoxContentType::Money || shipped.ContentCarName == c.ContentCarName) {
            c.ContentModel = shipped.ContentModel;
            c.Icon = shipped.Icon;
            c.Description = shipped.ContentType == MisteryBoxContentType::Car ? shipped.Description : c.Description;
            break;
        }
    }
    c.Probability = 1.0f;
    menu->MisteryBoxContents = {std::move(c)};
    return {};
}
}  // namespace

// The lambdas hold a pointer to the engine, which must therefore outlive them. The number beside
// each name is its argument count; it has to cover the highest index of `a` that the function
// reads.
void AddBoxVerbs(ScriptRunner& runner, Engine& engine) {
    Engine* e = &engine;
    runner.AddCommand("car-toward", 3, [e](const Args& a) { return Toward(*e, a); });
    runner.AddCommand("prop-break", 1, [e](const Args& a) { return Break(*e, a); });
    runner.AddCommand("set-active", 2, [e](const Args& a) { return SetActive(*e, a); });
    runner.AddCommand("box-contents", 2, [](const Args& a) { return Contents(a); });
    runner.AddQuery("prop-broken", 1, [e](const Args& a) { return Broken(*e, a); });
    runner.AddQuery("props-broken", 0, [e](const Args&) { return BrokenCount(*e); });
}

}  // namespace smk
