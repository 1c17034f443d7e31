#pragma once
// The wear a car's body shows from its knocks: every collision with anything but the road takes
// its closing speed off the car's life, and the paint shows scratches in step (the damage is a
// look only, it never changes how the car drives). At no life left the engine smokes. A repair
// (the repair station, the drive's repair of all cars) brings life, top speed and the clean
// look back. A menu display car never takes damage.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace smk {

class AudioSource;
class CarController;
class ParticleSystem;
class SetMaterialsCubemap;

class CarDamageAndContact : public Component {
public:
    static constexpr float kDefaultMaxCarLife = 500.0f;
    static constexpr const char* kDamageTexPath = "Textures/Scratch/ScratchAlbedo";
    static constexpr const char* kDamageTexProperty = "_DamageTex";
    static constexpr const char* kDamageIntensityProperty = "_DamageIntensity";

    Ref<CarController> Controller;
    float originalMaxSpeed = 0.0f;
    bool IsMenu = false;
    float MaxCarLife = kDefaultMaxCarLife;
    // May go below 0 after many knocks; the look stays at full damage.
    float CarLife = kDefaultMaxCarLife;
    bool Destroyed = false;
    Ref<AudioSource> EngineSmokeSource;
    Ref<ParticleSystem> EngineSmokeSystem;
    Ref<SetMaterialsCubemap> materialManager;

    // 1 - life / maximum life, in 0..1.
    float DamageIntensity() const;
    // Writes the damage look to every listed material that has it.
    void UpdateDamageIntensity();
    // Life, top speed and the engine's smoke back to a fresh car's.
    void RepairFromMaxSpeedAndEffect();
    // Gives every damage-capable material the scratch texture and the current look.
    void SetupMaterials();
    // Takes `speed` (m/s of closing speed) off the car's life, unless it is a menu car.
    void TakeHit(float speed);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void StartSmoke();
    void StopSmoke();

    Event<>::Id repairSub_ = 0;
    bool subscribed_ = false;
};

}  // namespace smk
