/*
 * Sets up an engine for one test and hands it out ready to step in fixed frames. The constructor
 * puts the store, and online the room client, into the services before it creates the sun and the
 * probe, since objects look these services up. A test then writes what it needs into the store and
 * calls Manager, which creates the weather object with slots computed from their index. Frames and
 * Seconds move time on, and the test compares the engine's state with a fresh Slot(i).
 */
#pragma once
// A small driving scene for the weather: a sun, a sky probe, six authored weathers with their sky
// materials, a saved store in memory and, for online drives, a room stand-in whose master and
// sent calls the test sets and reads.
#include <memory>
#include <string>
#include <vector>

#include "../multiplayer/FakeRoomClient.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/Light.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemorySavedStore.h"
#include "environment/WeatherManager.h"

namespace smk::weather_test {

constexpr double kFrame = 0.02;

struct WeatherScene {
    Engine engine{EngineOptions{3, false}};
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    // Null in an offline scene; tests may use it only after passing online = true.
    std::shared_ptr<test::JoinedRoomClient> rooms;
    Light* sun = nullptr;
    ReflectionProbe* probe = nullptr;
    NetworkView* view = nullptr;

    explicit WeatherScene(bool online = false) {
        engine.services().Set<ISavedStore>(store);
        store->SetBool(SavedStateKeys::kInternetConnectionActive, online);
        if (online) {
            rooms = std::make_shared<test::JoinedRoomClient>();
            engine.services().Set<IRoomClient>(rooms);
        }
        for (int i = 0; i < 6; ++i)
            Resources::Of(engine).RegisterMaterial(WeatherManager::kSkyPathPrefix + std::to_string(i), [this, i] {
                // The maker captures this, so the scene must not be copied or moved while the
                // engine can still call it.
                return std::make_shared<Material>(StandardShaders::Of(engine).sky, "Sky" + std::to_string(i));
            });
        GameObject* s = engine.CreateObject("Sun");
        sun = s->AddComponent<Light>();
        sun->type = LightType::Directional;
        RenderSettings::Of(engine).sun = sun;
        probe = engine.CreateObject("SkyProbe")->AddComponent<ReflectionProbe>();
        // Off from the start, so a probe found enabled was switched on by the weather.
        probe->SetEnabled(false);
    }

    // The values depend on the index so that a mix-up of slots shows. Slot(4), for example, has
    // sun intensity 0.5 + 0.4 = 0.9 and sky colour red 0.4.
    static WeatherManager::Weather Slot(int i) {
        WeatherManager::Weather w;
        w.WeatherName = "Slot" + std::to_string(i);
        w.SunRotation = {10.0f * static_cast<float>(i + 1), 30.0f, 0.0f};
        w.SunColor = Color(1.0f, 0.1f * static_cast<float>(i), 0.5f, 1.0f);
        w.SunIntensity = 0.5f + 0.1f * static_cast<float>(i);
        w.AmbientColor = Color(0.1f * static_cast<float>(i), 0.2f, 0.3f, 1.0f);
        w.FogColor = Color(0.3f, 0.1f * static_cast<float>(i), 0.2f, 1.0f);
        w.UseFoliage = i == 1;
        w.UseMaterialEmission = i == 5;
        w.UseFoggyWeather = i == 2;
        w.useHeadLight = i == 5;
        w.SunShaftLocalPosition = {static_cast<float>(i), 1.0f, 2.0f};
        return w;
    }

    // The weather object as a driving scene makes it; the manager wakes with it.
    WeatherManager* Manager(bool fixed = false, int fixedSlot = 0) {
        GameObject* o = engine.CreateObject("WeatherManager");
        // Inactive while it is put together: an active object would wake the manager before its
        // view, probe, index and weathers are set.
        o->SetActive(false);
        view = o->AddComponent<NetworkView>();
        // Calls that tests deliver have to carry this same id.
        view->viewId = 7;
        auto* m = o->AddComponent<WeatherManager>();
        m->view = view;
        m->SkyProbe = probe;
        m->FixedIndex = fixed;
        // Without a fixed index the slot from the store replaces this value.
        m->weatherIndex = fixedSlot;
        for (int i = 0; i < 6; ++i) m->Weathers.push_back(Slot(i));
        o->SetActive(true);
        return m;
    }
    void Frames(int n) { engine.Step(n, kFrame); }
    // Rounds to the nearest frame. A plain cast cuts off, so a quotient just under 45 for 0.9 s
    // would lose a frame.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
};

}  // namespace smk::weather_test
