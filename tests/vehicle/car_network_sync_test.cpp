// The network sync of a car in a single-player drive: when the car starts it removes the name
// tag, the car's network identity and itself, so single-player cars carry no tag.
#include <gtest/gtest.h>

#include "engine/net/rooms/NetworkView.h"
#include "vehicle/CarNetworkSync.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

TEST(CarNetworkSync, InASinglePlayerDriveRemovesTheTagTheIdentityAndItself) {
    Scene s;
    GameObject* tag = nullptr;
    BuiltCar car = s.Car({}, {0.0f, 0.05f, 0.0f}, 0.0f, [&](GameObject& root) {
        tag = s.engine.CreateObject("PlayerNickname", &root);
        root.AddComponent<NetworkView>();
        root.AddComponent<CarNetworkSync>()->playerNickname = tag;
    });
    Ref<GameObject> tagRef(tag);
    EXPECT_NE(car.root->GetComponent<CarNetworkSync>(), nullptr);
    s.Steps(2);
    EXPECT_FALSE(tagRef);
    EXPECT_EQ(car.root->GetComponent<NetworkView>(), nullptr);
    EXPECT_EQ(car.root->GetComponent<CarNetworkSync>(), nullptr);
    EXPECT_NE(car.root->GetComponent<CarController>(), nullptr);
}

}  // namespace
}  // namespace smk
