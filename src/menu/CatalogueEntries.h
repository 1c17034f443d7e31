#pragma once
// The catalogue's records: one car entry and one driver entry. The index of an entry in its list
// is the car's or driver's ID everywhere in the game; entry 0 is the default.
// (The menus expose them as CarSelectionMenu::CarClass and DriverSelectionMenu::DriverClass.)
#include <cstdint>
#include <string>

#include "appearance/CarBodyColor.h"

namespace smk {

struct CarClass {
    static constexpr float kNewEntryFov = 30.f;

    std::string CarName;
    int32_t Price = 0;
    int32_t LevelRequired = 0;
    bool Unlocked = false;
    float carFov = kNewEntryFov;
    CarBodyColor StockCarColor;
};

struct DriverClass {
    std::string DriverName;
    int32_t Price = 0;
    int32_t LevelRequired = 0;
    bool Unlocked = false;
};

}  // namespace smk
