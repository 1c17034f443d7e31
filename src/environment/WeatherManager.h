#pragma once
// The weather of a driving scene: at the scene's start it takes the slot the weather clock stored
// (or the scene's own slot), and sets the sun, the sky and its clouds, ambient and fog, the
// falling foliage, the tinted transparent materials, the buildings' night windows and a freshly
// captured sky reflection. Listeners (particle tints, car reflections, speed effects, headlights,
// traffic lamps) hear OnWeatherChange only when the capture is done. Online, the room's master
// decides the weather for everyone with one buffered call.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace smk {

class GameplaySceneManager;
class Material;
class NetworkView;
class ReflectionProbe;
class Texture;
struct RoomRpc;

class WeatherManager : public Component {
public:
    struct Weather {
        std::string WeatherName;
        Vector3 SunRotation;
        Color SunColor = Color::white;
        float SunIntensity = 1.2f;
        Color AmbientColor = Color::gray;
        Color FogColor = Color::gray;
        bool UseFoliage = false;
        bool UseMaterialEmission = false;
        bool UseFoggyWeather = false;
        bool UseSunShaft = false;
        Vector3 SunShaftLocalPosition;
        bool useHeadLight = false;
    };
    struct BuildMaterial {
        std::shared_ptr<Material> mat;
        std::shared_ptr<Texture> EmiMap;
    };

    static WeatherManager* Instance;

    static constexpr const char* kSetupWeatherRpc = "RPC_SetupWeather";
    static constexpr const char* kSkyPathPrefix = "Skies/Mobile/";
    // The rain weather: the wipers run in it.
    static constexpr int kRainSlot = 3;
    static constexpr float kFogEnd = 500.0f;
    static constexpr float kFoggyFogEnd = 400.0f;
    static constexpr float kFogStart = -80.0f;
    static constexpr float kCloudsDensityMin = 0.2f, kCloudsDensityMax = 0.5f;
    static constexpr float kCloudsScaleMin = 1.5f, kCloudsScaleMax = 3.0f;
    static constexpr float kCloudsTimeScaleMin = 0.002f, kCloudsTimeScaleMax = 0.0035f;
    // The capture's waits: render, make the cube map, copy.
    static constexpr double kCaptureRenderWait = 0.5, kCaptureCubeWait = 0.3, kCaptureCopyWait = 0.2;

    Ref<NetworkView> view;
    std::vector<Weather> Weathers;
    Ref<ReflectionProbe> SkyProbe;
    bool FixedIndex = false;
    int weatherIndex = 0;
    Ref<GameObject> FoliageEffect;
    Ref<GameObject> SunshaftCaster;
    std::vector<std::shared_ptr<Material>> AlphaMaterials;
    std::vector<BuildMaterial> BuildMaterials;
    bool canChangeWeather = true;
    // Raised when a weather change is complete (its sky capture finished).
    Event<> OnWeatherChange;

    // Asks for slot i: applied at once offline, sent to the room by its master online, dropped
    // while a capture runs.
    void SetupWeather(int i);
    // Applies slot `Index` on this machine (the receiver of the room call).
    void RPC_SetupWeather(int Index);
    // Starts a sky capture unless one runs.
    void RenderBasereflection();
    const Weather& GetActualWeather() const;
    // True when the current weather asks for headlights (the night).
    bool IsNight() const { return HasSlot(weatherIndex) && GetActualWeather().useHeadLight; }
    bool HasSlot(int slot) const { return slot >= 0 && slot < static_cast<int>(Weathers.size()); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine SetupAtStart();
    Routine Capture();
    void ReceiveSetupWeather(const RoomRpc& rpc);
    void ApplySun(const Weather& w);
    void ApplySky(int slot);
    void ApplyAmbientAndFog(const Weather& w);
    void FinishCapture();
    bool Online() const;

    // The clouds' own draws, seeded from this machine's clock: they differ between players and
    // leave the game's own random sequence (traffic, rewards) as it would be without a sky.
    Random clouds_;
    Ref<GameplaySceneManager> sceneManager_;
    int spawnSub_ = -1;
};

}  // namespace smk
