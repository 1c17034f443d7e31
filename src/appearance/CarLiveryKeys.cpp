/*
 * Maps a livery record to saved values through one table of channels. Each entry pairs a key
 * suffix with member pointers to the field it stands for. Suffixes, Load and Save all walk that
 * table, so moving or changing a channel there affects all three together. Load fills gaps from
 * the stock livery and sets the alphas afterwards, while Save writes the record as given.
 */
#include "appearance/CarLiveryKeys.h"

#include <variant>

#include "core/SavedStateKeys.h"
#include "engine/store/ISavedStore.h"

namespace smk::CarLiveryKeys {

namespace {

namespace K = SavedStateKeys;

// One saved channel: its suffix and where it lives in the record (a float channel, or one of
// the two whole-number levels).
struct Channel {
    std::string_view suffix;
    // The alternative held decides how Load and Save reach the value: a Color pointer needs
    // `colour` as a first hop, a CarBodyColor pointer leads straight to the field.
    std::variant<float CarBodyColor::*, int CarBodyColor::*, float Color::*> field;
    Color CarBodyColor::*colour = nullptr;  // set for colour channels
};

constexpr float Color::*kR = &Color::r;
constexpr float Color::*kG = &Color::g;
constexpr float Color::*kB = &Color::b;
constexpr float Color::*kA = &Color::a;

// The table must fill all kKeyCount entries. Extra ones do not compile, but missing ones would be
// value-initialised, leaving a null member pointer for Load and Save to follow.
const std::array<Channel, kKeyCount>& Channels() {
    using L = CarBodyColor;
    // In the order of the saved state's livery suffixes.
    static const std::array<Channel, kKeyCount> channels{{
        {K::kBodyRSuffix, kR, &L::carBodyColor},       {K::kBodyGSuffix, kG, &L::carBodyColor},
        {K::kBodyBSuffix, kB, &L::carBodyColor},       {K::kSpecularRSuffix, kR, &L::specularColor},
        {K::kSpecularGSuffix, kG, &L::specularColor},  {K::kSpecularBSuffix, kB, &L::specularColor},
        {K::kRefRSuffix, kR, &L::reflectionColor},     {K::kRefGSuffix, kG, &L::reflectionColor},
        {K::kRefBSuffix, kB, &L::reflectionColor},     {K::kOpaqueLevelSuffix, &L::opaqueLevel},
        {K::kMetallicGlossyReflectionSuffix, &L::metallicGlossLevel},
        {K::kFlakeLevelSuffix, &L::flakeLevel},        {K::kRimRSuffix, kR, &L::rimColor},
        {K::kRimGSuffix, kG, &L::rimColor},            {K::kRimBSuffix, kB, &L::rimColor},
        {K::kGlassRSuffix, kR, &L::glassColor},        {K::kGlassGSuffix, kG, &L::glassColor},
        {K::kGlassBSuffix, kB, &L::glassColor},        {K::kGlassASuffix, kA, &L::glassColor},
        {K::kSmokeRSuffix, kR, &L::smokeColor},        {K::kSmokeGSuffix, kG, &L::smokeColor},
        {K::kSmokeBSuffix, kB, &L::smokeColor},        {K::kNosRSuffix, kR, &L::nosColor},
        {K::kNosGSuffix, kG, &L::nosColor},            {K::kNosBSuffix, kB, &L::nosColor},
        {K::kNeonRSuffix, kR, &L::neonColor},          {K::kNeonGSuffix, kG, &L::neonColor},
        {K::kNeonBSuffix, kB, &L::neonColor},
    }};
    return channels;
}

}  // namespace

const std::array<std::string_view, kKeyCount>& Suffixes() {
    // Built once, on first use; being static, it keeps the returned reference valid.
    static const std::array<std::string_view, kKeyCount> suffixes = [] {
        std::array<std::string_view, kKeyCount> s{};
        for (size_t i = 0; i < kKeyCount; ++i) s[i] = Channels()[i].suffix;
        return s;
    }();
    return suffixes;
}

CarBodyColor Load(const ISavedStore& store, const std::string& carName, const CarBodyColor& stock) {
    CarBodyColor out = stock;
    for (const Channel& c : Channels()) {
        // For the body's red the key is the car's name plus kBodyRSuffix, and the two pointers
        // together lead to carBodyColor.r.
        const std::string key = carName + std::string(c.suffix);
        if (const auto* ch = std::get_if<float Color::*>(&c.field)) {
            (out.*c.colour).*(*ch) = store.GetFloat(key, (stock.*c.colour).*(*ch));
        } else if (const auto* f = std::get_if<float CarBodyColor::*>(&c.field)) {
            out.**f = store.GetFloat(key, stock.**f);
        } else {
            const auto i = std::get<int CarBodyColor::*>(c.field);
            out.*i = store.GetInt(key, stock.*i);
        }
    }
    // Needed because the table holds an alpha for the glass alone; the other alphas were merely
    // copied from the stock livery.
    out.ForceOpaqueAlphas();
    return out;
}

bool Save(ISavedStore& store, const std::string& carName, const CarBodyColor& livery) {
    bool ok = true;
    for (const Channel& c : Channels()) {
        const std::string key = carName + std::string(c.suffix);
        if (const auto* ch = std::get_if<float Color::*>(&c.field)) {
            // The write stands to the left of && so that it runs even after a failure: if the
            // third key fails, the other 25 are still attempted and the result is false.
            ok = store.SetFloat(key, (livery.*c.colour).*(*ch)) && ok;
        } else if (const auto* f = std::get_if<float CarBodyColor::*>(&c.field)) {
            ok = store.SetFloat(key, livery.**f) && ok;
        } else {
            ok = store.SetInt(key, livery.*std::get<int CarBodyColor::*>(c.field)) && ok;
        }
    }
    return ok;
}

}  // namespace smk::CarLiveryKeys
