#pragma once
// How a collider's surface grips and bounces. Materials are shared by name: the road's asphalt is one
// material that every road collider points at, and game code compares a hit collider's material
// name with it to tell road from everything else.
#include <memory>
#include <string>

namespace smk {

// How the values of the two touching surfaces make the value of the contact.
enum class PhysicsMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicsMaterial {
public:
    static constexpr float kDefaultFriction = 0.6f;

    PhysicsMaterial() = default;
    explicit PhysicsMaterial(std::string name, float dynamicFriction = kDefaultFriction,
                             float staticFriction = kDefaultFriction, float bounciness = 0.0f);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Friction while sliding, and before sliding starts; both 0 or more.
    float dynamicFriction() const { return dynamicFriction_; }
    float staticFriction() const { return staticFriction_; }
    void SetDynamicFriction(float f) { dynamicFriction_ = f < 0.0f ? 0.0f : f; }
    void SetStaticFriction(float f) { staticFriction_ = f < 0.0f ? 0.0f : f; }
    // 0 keeps no speed along the normal after an impact, 1 keeps all of it.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b) { bounciness_ = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b); }
    PhysicsMaterialCombine frictionCombine() const { return frictionCombine_; }
    PhysicsMaterialCombine bounceCombine() const { return bounceCombine_; }
    void SetFrictionCombine(PhysicsMaterialCombine c) { frictionCombine_ = c; }
    void SetBounceCombine(PhysicsMaterialCombine c) { bounceCombine_ = c; }

    // The contact value of two surfaces: the combine mode that ranks highest (Maximum over
    // Multiply over Minimum over Average) of the two wins.
    static float Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB);

private:
    std::string name_ = "Default";
    float dynamicFriction_ = kDefaultFriction;
    float staticFriction_ = kDefaultFriction;
    float bounciness_ = 0.0f;
    PhysicsMaterialCombine frictionCombine_ = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine_ = PhysicsMaterialCombine::Average;
};

}  // namespace smk
