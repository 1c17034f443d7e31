#pragma once
// The turntable in the middle of the menu scene, with the player's selected car on it. The car is
// the vehicle package's menu model "MenuVehicles/" + its name; while a car has no such model yet a
// plain stand-in of boxes in the car's stock colour takes its place, so the menu never stands empty.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class GameObject;

class MenuCarStand : public Component {
public:
    static constexpr const char* kMenuVehiclesFolder = "MenuVehicles/";
    static constexpr const char* kStandInName = "MenuCarStandIn";

    // Where the car is placed and parented.
    Ref<GameObject> InstancePosition;
    // Shows the selected car when the scene starts (off when the car shop places the cars).
    bool showOnStart = true;

    void Start() override;

    // Replaces the car on the stand; returns the placed car.
    GameObject* ShowCar(const std::string& carName);
    GameObject* car() const { return car_.Get(); }
    bool showsStandIn() const { return standIn_; }

    // The car the next drive uses: the saved "CarName", else the first car of the catalogue.
    static std::string SelectedCarName(Engine& engine);

private:
    GameObject* BuildStandIn(const std::string& carName, GameObject* parent);

    Ref<GameObject> car_;
    bool standIn_ = false;
};

}  // namespace smk
