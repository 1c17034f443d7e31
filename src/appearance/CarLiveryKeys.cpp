#include "appearance/CarLiveryKeys.h"

#include <variant>

#include "engine/store/ISavedStore.h"

namespace smk::CarLiveryKeys {

namespace {

// One saved channel: its suffix and where it lives in the record (a float channel, or one of
// the two whole-number levels).
struct Channel {
    std::string_view suffix;
    std::variant<float CarBodyColor::*, int CarBodyColor::*, float Color::*> field;
    Color CarBodyColor::*colour = nullptr;  // set for colour channels
};

constexpr float Color::*kR = &Color::r;
constexpr float Color::*kG = &Color::g;
constexpr float Color::*kB = &Color::b;
constexpr float Color::*kA = &Color::a;

const std::array<Channel, kKeyCount>& Channels() {
    using L = CarBodyColor;
    static const std::array<Channel, kKeyCount> channels{{
        {"_BodyR", kR, &L::carBodyColor},       {"_BodyG", kG, &L::carBodyColor},
        {"_BodyB", kB, &L::carBodyColor},       {"_SpecularR", kR, &L::specularColor},
        {"_SpecularG", kG, &L::specularColor},  {"_SpecularB", kB, &L::specularColor},
        {"_refR", kR, &L::reflectionColor},     {"_refG", kG, &L::reflectionColor},
        {"_refB", kB, &L::reflectionColor},     {"_opaqueLevel", &L::opaqueLevel},
        {"_metallicGlossyReflection", &L::metallicGlossLevel},
        {"_FlakeLevel", &L::flakeLevel},        {"_rimR", kR, &L::rimColor},
        {"_rimG", kG, &L::rimColor},            {"_rimB", kB, &L::rimColor},
        {"_glassR", kR, &L::glassColor},        {"_glassG", kG, &L::glassColor},
        {"_glassB", kB, &L::glassColor},        {"_glassA", kA, &L::glassColor},
        {"_smokeR", kR, &L::smokeColor},        {"_smokeG", kG, &L::smokeColor},
        {"_smokeB", kB, &L::smokeColor},        {"_nosR", kR, &L::nosColor},
        {"_nosG", kG, &L::nosColor},            {"_nosB", kB, &L::nosColor},
        {"_neonR", kR, &L::neonColor},          {"_neonG", kG, &L::neonColor},
        {"_neonB", kB, &L::neonColor},
    }};
    return channels;
}

}  // namespace

const std::array<std::string_view, kKeyCount>& Suffixes() {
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
    out.ForceOpaqueAlphas();
    return out;
}

bool Save(ISavedStore& store, const std::string& carName, const CarBodyColor& livery) {
    bool ok = true;
    for (const Channel& c : Channels()) {
        const std::string key = carName + std::string(c.suffix);
        if (const auto* ch = std::get_if<float Color::*>(&c.field)) {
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
