#pragma once
// Takes the dirt a car's wheels throw up: while a wheel slips on the off-road entry of the ground
// table, the controller hands over the step's length each physics step (about one per second
// for each slipping wheel).
namespace smk {

class IWheelDirtReceiver {
public:
    virtual ~IWheelDirtReceiver() = default;
    virtual void AddWheelDirt(float amount) = 0;
};

}  // namespace smk
