// The repair station: a car driving into its volume is repaired through its controller and the
// station plays its sound; anything else passing through is left alone.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "vehicle/RepairStation.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

TEST(RepairStation, RepairsACarThatDrivesInAndPlaysItsSound) {
    Scene s;
    s.Ground();
    GameObject* station = s.engine.CreateObject("Repair Station");
    station->transform().SetPosition({0.0f, 1.0f, 25.0f});
    auto* volume = station->AddComponent<BoxCollider>();
    volume->SetSize({10.0f, 3.0f, 4.0f});
    volume->SetTrigger(true);
    auto* source = station->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* repair = station->AddComponent<RepairStation>();
    repair->source = source;

    BuiltCar car = s.Car();
    int repaired = 0;
    car.controller->repaired.Subscribe([&] { ++repaired; });
    car.controller->NoS = 5.0f;
    s.Seconds(0.5);
    s.AccelerateTo(*car.controller, 50.0f);
    int soundsAtRepair = -1;
    for (int i = 0; i < 100; ++i) {
        s.Steps(1);
        if (soundsAtRepair < 0 && repaired > 0) soundsAtRepair = source->oneShotCount();
    }
    EXPECT_EQ(repaired, 1);
    EXPECT_EQ(repair->repairs(), 1);
    EXPECT_FLOAT_EQ(car.controller->NoS, CarController::kMaxNitro);
    // The package's repair chime went off on the station's source.
    EXPECT_EQ(soundsAtRepair, 1);
}

TEST(RepairStation, LeavesABodyThatIsNoCarAlone) {
    Scene s;
    s.Ground();
    GameObject* station = s.engine.CreateObject("Repair Station");
    station->transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto* volume = station->AddComponent<BoxCollider>();
    volume->SetSize({4.0f, 2.0f, 4.0f});
    volume->SetTrigger(true);
    auto* repair = station->AddComponent<RepairStation>();
    GameObject* crate = s.engine.CreateObject("Crate");
    crate->transform().SetPosition({0.0f, 3.0f, 0.0f});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    s.Seconds(1.0);
    EXPECT_EQ(repair->repairs(), 0);
}

}  // namespace
}  // namespace smk
