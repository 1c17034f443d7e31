#pragma once
// The driving scene's pool of collision sparks. When a car collides, its controller takes the
// first free spark of the first component in the scene that implements this, moves it to the
// contact point, plays its particles and shows it; with no free spark there is no spark.
namespace smk {

class GameObject;

class IContactSparkPool {
public:
    virtual ~IContactSparkPool() = default;
    // The first spark that is not shown, or null.
    virtual GameObject* GetAvailableContactSpark() = 0;
};

}  // namespace smk
