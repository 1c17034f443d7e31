#pragma once
// A car's own chase-camera distance and height, read by the chase camera's auto-focus.
#include "engine/core/Component.h"
#include "vehicle/ICarCameraValues.h"

namespace smk {

class CarCameraValue : public Component, public ICarCameraValues {
public:
    float Distance = 6.5f;
    float Height = 2.0f;

    float cameraDistance() const override { return Distance; }
    float cameraHeight() const override { return Height; }
};

}  // namespace smk
