// The weather of a driving scene: the stored slot (or the scene's own) one frame after the start,
// every part of a weather applied, the capture that locks out requests and ends with the change
// event, and the room's master deciding the weather online.
#include <gtest/gtest.h>

#include "weather_scene.h"
#include "engine/resources/Texture.h"
#include "vehicle/VehicleSettings.h"

namespace smk {
namespace {

using weather_test::WeatherScene;
namespace keys = SavedStateKeys;

TEST(WeatherManager, OfflineTheStoredSlotIsAppliedOneFrameAfterTheStart) {
    WeatherScene s;
    // The slot has to be in the store before the first frame, when the manager applies it.
    s.store->SetInt(keys::kWeather, 4);
    WeatherManager* m = s.Manager();
    // The instance is set as soon as the object wakes, before a frame has run.
    EXPECT_EQ(WeatherManager::Instance, m);
    const WeatherManager::Weather w = WeatherScene::Slot(4);
    s.Frames(1);
    EXPECT_EQ(m->weatherIndex, 4);
    EXPECT_EQ(s.sun->color, w.SunColor);
    EXPECT_FLOAT_EQ(s.sun->intensity, w.SunIntensity);
    // Slot 4 turns the sun to 10 * (4 + 1) = 50 degrees in x and 30 in y. Angles read back from a
    // rotation carry rounding, hence the tolerance.
    EXPECT_NEAR(s.sun->transform().eulerAngles().x, w.SunRotation.x, 1e-3f);
    EXPECT_NEAR(s.sun->transform().eulerAngles().y, w.SunRotation.y, 1e-3f);
    const RenderSettings& rs = RenderSettings::Of(s.engine);
    EXPECT_EQ(rs.ambientSkyColor, w.AmbientColor);
    EXPECT_EQ(rs.fogColor, w.FogColor);
    EXPECT_FLOAT_EQ(rs.fogEndDistance, 500.0f);
    EXPECT_FLOAT_EQ(rs.fogStartDistance, -80.0f);
    ASSERT_TRUE(rs.skybox);
    EXPECT_EQ(rs.skybox->name(), "Sky4");
    // The cloud values are held to a range and not to exact numbers, so the test accepts whatever
    // value within it the sky is given.
    const float density = rs.skybox->GetFloat("_CloudsDensity");
    const float scale = rs.skybox->GetFloat("_CloudsScale");
    const float speed = rs.skybox->GetFloat("_timeScale");
    EXPECT_TRUE(density >= 0.2f && density <= 0.5f) << density;
    EXPECT_TRUE(scale >= 1.5f && scale <= 3.0f) << scale;
    EXPECT_TRUE(speed >= 0.002f && speed <= 0.0035f) << speed;
}

TEST(WeatherManager, FogFoliageTintsAndSunShaftFollowTheWeather) {
    // Slot 1 has foliage, slot 2 has fog and slot 0 has neither, so both flags are seen on and
    // off.
    for (int slot : {0, 1, 2}) {
        // A new scene for each slot, so a setting left by the previous weather cannot make a check
        // pass.
        WeatherScene s;
        s.store->SetInt(keys::kWeather, slot);
        GameObject* foliage = s.engine.CreateObject("FoliageEffect");
        GameObject* caster = s.engine.CreateObject("SunshaftCaster");
        auto glass = std::make_shared<Material>(StandardShaders::Of(s.engine).transparent, "Glass");
        WeatherManager* m = s.Manager();
        // These fields are filled after the manager woke but before the first frame, which is when
        // the weather reads them.
        m->FoliageEffect = foliage;
        m->SunshaftCaster = caster;
        m->AlphaMaterials.push_back(glass);
        s.Frames(1);
        const WeatherManager::Weather w = WeatherScene::Slot(slot);
        EXPECT_FLOAT_EQ(RenderSettings::Of(s.engine).fogEndDistance, slot == 2 ? 400.0f : 500.0f);
        EXPECT_EQ(foliage->activeSelf(), slot == 1);
        EXPECT_EQ(glass->GetColor("_Color"), w.AmbientColor);
        EXPECT_EQ(caster->transform().localPosition(), w.SunShaftLocalPosition);
    }
}

TEST(WeatherManager, AFixedIndexSceneKeepsItsOwnSlot) {
    WeatherScene s;
    // The store names another slot on purpose: ending at 2 shows that the fixed index wins over
    // the saved one.
    s.store->SetInt(keys::kWeather, 4);
    WeatherManager* m = s.Manager(true, 2);
    s.Frames(2);
    EXPECT_EQ(m->weatherIndex, 2);
    EXPECT_EQ(RenderSettings::Of(s.engine).skybox->name(), "Sky2");
}

TEST(WeatherManager, TheChangeEventComesOnlyWhenTheCaptureEnds) {
    WeatherScene s;
    WeatherManager* m = s.Manager();
    int changes = 0;
    m->OnWeatherChange.Subscribe([&] { ++changes; });
    s.Frames(1);
    EXPECT_FALSE(m->canChangeWeather) << "the capture runs from the apply on";
    EXPECT_TRUE(s.probe->enabled()) << "the probe is on while it captures";
    // With the frame above this makes 46 frames, or 0.92 s, and the next wait brings it to 56
    // frames, or 1.12 s. The capture has to end between the two, and the event has to come with it
    // and not with the apply.
    s.Seconds(0.9);
    EXPECT_EQ(changes, 0);
    s.Seconds(0.2);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(m->canChangeWeather);
    EXPECT_FALSE(s.probe->enabled()) << "kept off between captures";
    const RenderSettings& rs = RenderSettings::Of(s.engine);
    ASSERT_TRUE(rs.customReflection);
    // The captured cube takes its size from the probe, so changing the probe's resolution changes
    // the reflection too.
    EXPECT_EQ(rs.customReflection->size(), s.probe->resolution());
    EXPECT_EQ(rs.defaultReflectionMode, DefaultReflectionMode::Custom);
}

TEST(WeatherManager, ARequestDuringTheCaptureIsDropped) {
    WeatherScene s;
    WeatherManager* m = s.Manager();
    s.Frames(1);
    ASSERT_FALSE(m->canChangeWeather);
    // The capture from the scene's start is still running, so the call returns with the index at
    // the starting slot, 0.
    m->SetupWeather(3);
    EXPECT_EQ(m->weatherIndex, 0);
    s.Seconds(1.1);
    // An accepted request changes the index within the call itself; no frame has to run before the
    // check.
    m->SetupWeather(3);
    EXPECT_EQ(m->weatherIndex, 3) << "taken once the capture is over";
}

TEST(WeatherManager, BuildingsGlowAndReflectTheNewSkyWhenTheCaptureEnds) {
    // Slot 5 is the one with material emission and headlights. Slot 0 has neither and must leave
    // the emission map empty.
    for (int slot : {0, 5}) {
        WeatherScene s;
        s.store->SetInt(keys::kWeather, slot);
        auto facade = std::make_shared<Material>(StandardShaders::Of(s.engine).standard, "Facade");
        auto windows = std::make_shared<Texture>("Windows", 4, 4);
        WeatherManager* m = s.Manager();
        m->BuildMaterials.push_back({facade, windows});
        // The weather itself is applied in this frame, but the buildings have to wait, because the
        // cube they reflect is the one the capture produces.
        s.Frames(1);
        EXPECT_EQ(facade->GetTexture("_EmissionMap"), nullptr) << "nothing changes before the capture ends";
        s.Seconds(1.1);
        EXPECT_EQ(facade->GetTexture("_EmissionMap"), slot == 5 ? windows : nullptr) << "slot " << slot;
        EXPECT_EQ(facade->GetCube("_Cube"), RenderSettings::Of(s.engine).customReflection);
        EXPECT_EQ(VehicleSettings::Of(s.engine).weatherHeadlights(), slot == 5) << "low beams at night";
    }
}

TEST(WeatherManager, ACallReceivedDuringTheCaptureIsAppliedButStartsNoSecondCapture) {
    WeatherScene s(true);
    WeatherManager* m = s.Manager();
    int changes = 0;
    m->OnWeatherChange.Subscribe([&] { ++changes; });
    // The fields are the view's id, the method, its parameters and the sending actor. Delivery
    // applies the weather inside the call, with no frame run yet.
    s.view->Deliver({7, WeatherManager::kSetupWeatherRpc, {RpcValue{int32_t{1}}}, 1});
    EXPECT_EQ(m->weatherIndex, 1);
    // Five frames are 0.1 s, so the capture of slot 1 is still running when the second call
    // arrives. A local request would be dropped here; a call from the room is not, or this player
    // would show another weather than the rest.
    s.Frames(5);
    s.view->Deliver({7, WeatherManager::kSetupWeatherRpc, {RpcValue{int32_t{2}}}, 1});
    EXPECT_EQ(m->weatherIndex, 2);
    EXPECT_FLOAT_EQ(RenderSettings::Of(s.engine).fogEndDistance, 400.0f);
    // Long enough for a second capture to finish, so a count of 1 shows that none was started.
    s.Seconds(3);
    EXPECT_EQ(changes, 1);
}

TEST(WeatherManager, OnlineOnlyTheMasterSendsOneBufferedCall) {
    for (bool master : {true, false}) {
        WeatherScene s(true);
        s.store->SetInt(keys::kWeather, 4);
        // The local player is actor 1 here, so naming actor 2 as master makes this player a guest.
        s.rooms->masterActor = master ? 1 : 2;
        WeatherManager* m = s.Manager();
        s.Frames(3);
        EXPECT_EQ(m->weatherIndex, 4) << "the stored slot is read";
        // Online even the master applies nothing by itself: the weather comes with the call, for
        // the sender as for the others.
        EXPECT_EQ(RenderSettings::Of(s.engine).skybox, nullptr) << "nothing applied until the call arrives";
        ASSERT_EQ(s.rooms->sent.size(), master ? 1u : 0u);
        // A guest has sent nothing, so there is no call to read below.
        if (!master) continue;
        const auto& call = s.rooms->sent[0];
        EXPECT_EQ(call.viewId, 7);
        EXPECT_EQ(call.method, "RPC_SetupWeather");
        // Buffered, so that the room also hands the call to players who join later.
        EXPECT_EQ(call.target, RpcTarget::AllBuffered);
        ASSERT_EQ(call.params.size(), 1u);
        EXPECT_EQ(std::get<int32_t>(call.params[0]), 4);
    }
}

TEST(WeatherManager, APlayerWhoJoinsLaterShowsTheMastersWeatherAndNoOneElses) {
    WeatherScene s(true);
    s.store->SetInt(keys::kWeather, 0);
    // The local player is neither the master nor the sender of the first call, so the three roles
    // cannot be mixed up.
    s.rooms->localActor = 3;
    s.rooms->masterActor = 1;
    WeatherManager* m = s.Manager();
    s.Frames(2);
    s.view->Deliver({7, WeatherManager::kSetupWeatherRpc, {RpcValue{int32_t{5}}}, 2});
    EXPECT_EQ(RenderSettings::Of(s.engine).skybox, nullptr) << "a call from a player who is not the master";
    // This one does come from the master, so the parameter's type is the reason it is refused. The
    // text "3" is not turned into a number.
    s.view->Deliver({7, WeatherManager::kSetupWeatherRpc, {RpcValue{std::string("3")}}, 1});
    EXPECT_EQ(RenderSettings::Of(s.engine).skybox, nullptr) << "a call without a slot number";
    s.view->Deliver({7, WeatherManager::kSetupWeatherRpc, {RpcValue{int32_t{3}}}, 1});
    EXPECT_EQ(m->weatherIndex, 3);
    EXPECT_EQ(RenderSettings::Of(s.engine).skybox->name(), "Sky3");
}

TEST(WeatherManager, AMissingSkyLeavesNoSkyAndAnUnauthoredSlotChangesNothing) {
    WeatherScene s;
    WeatherManager* m = s.Manager(true, 0);
    // A seventh weather at index 6. The scene registers skies 0 to 5, so this slot is valid but
    // its sky material cannot be found.
    m->Weathers.push_back(WeatherScene::Slot(6));
    s.Frames(1);
    // The first capture has to be over, or the request for slot 6 would be dropped by the lock.
    s.Seconds(1.1);
    m->SetupWeather(6);
    EXPECT_EQ(m->weatherIndex, 6);
    EXPECT_EQ(RenderSettings::Of(s.engine).skybox, nullptr);
    // Waits for slot 6's capture too. Otherwise the lock could refuse slot 9 and the range check
    // would go untested.
    s.Seconds(1.1);
    m->SetupWeather(9);
    EXPECT_EQ(m->weatherIndex, 6) << "a slot the scene has no weather for keeps the weather";
    // The refused slot started no capture, so the next request is free to come in.
    EXPECT_TRUE(m->canChangeWeather);
}

}  // namespace
}  // namespace smk
