#pragma once
// A car's own chase-camera distance and height. The chase camera, with third-person auto-focus
// on, reads them from the first component of its target car that implements this.
namespace smk {

class ICarCameraValues {
public:
    virtual ~ICarCameraValues() = default;
    virtual float cameraDistance() const = 0;
    virtual float cameraHeight() const = 0;
};

}  // namespace smk
