#pragma once
// Styles a car of the drive with the player's saved livery: paint, glass and rims, the neon under
// the car, the tyre smoke and boost flame colours, then the reflection and the stored dirt. The
// work is spread over five frames, one step at the end of each. Offline the car styles itself;
// online the owner's car sends the values once to the whole room as a buffered call, and every
// copy of the car (the owner's too, and those of players who join later) styles itself when that
// call reaches it. Only the car's owner is listened to.
#include <optional>
#include <string>
#include <vector>

#include "appearance/CarBodyColor.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/rooms/RoomTypes.h"

namespace smk {

class NetworkView;
class SetMaterialsCubemap;
class VehicleDirtManager;

class CarLiveryLoader : public Component {
public:
    static constexpr const char* kApplyRpc = "RPC_ApplyCarBodyCustomization";
    static constexpr size_t kParameterCount = 13;
    static constexpr int kSteps = 5;

    // The thirteen values of one styling, in the order the call carries them.
    struct Values {
        Vector3 carBodyColor;
        int opaqueLevel = 0;
        Vector3 specularColor;
        Vector3 reflectionColor;
        Vector3 carGlassColor;
        float carGlassOpaque = 0.0f;
        Vector3 carRimColor;
        Vector3 carSmokeColor;
        Vector3 carNosFlameColor;
        Vector3 carNeonColor;
        std::string driverName;
        float metallicGlossyReflection = 0.0f;
        int flakesLevel = 0;

        static Values From(const CarBodyColor& livery, const std::string& driverName);
        std::vector<RpcValue> ToParameters() const;
        // Empty unless there are exactly thirteen values of the call's types.
        static std::optional<Values> FromParameters(const std::vector<RpcValue>& params);
    };

    Ref<SetMaterialsCubemap> materialManager;
    Ref<VehicleDirtManager> dirtManager;
    Ref<NetworkView> view;

    // Authoring: the cubemap register and the dirt manager from the car's own object.
    void Setup();
    // Authoring: the network identity on the car's own object.
    void GetView();

    // The saved livery of this car (stock channels where nothing is saved) and the saved driver.
    Values ReadSaved() const;
    // Starts one styling run with these values.
    void ApplyCarBodyCustomization(const Values& values);
    // The room's call reaching this copy of the car.
    void RPC_ApplyCarBodyCustomization(const RoomRpc& rpc);

    static float returnOpaqueLevel(int i);
    static float returnShininessLevel(int i);

    // How many steps the last run has done (0..5) and how many runs were started.
    int stepsDone() const { return stepsDone_; }
    int runsStarted() const { return runsStarted_; }
    // The driver named by the last run's step 4.
    const std::string& driverName() const { return driverName_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Apply(Values v);
    void PaintStep(const Values& v);
    void NeonStep(const Values& v);
    void SmokeAndFlameStep(const Values& v);
    void ReflectionAndDirtStep();
    std::string CarName() const;
    bool Online() const;

    int stepsDone_ = 0;
    int runsStarted_ = 0;
    std::string driverName_;
};

}  // namespace smk
