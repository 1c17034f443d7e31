/*
 * Finds the name of the player's car and turns that name into a marker colour: white is replaced
 * by the catalogue's stock paint, then by each saved channel, and the result is multiplied by the
 * boost.
 */
#include "hud/PointerPaint.h"

#include "core/CarNameHolder.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk::PointerPaint {

namespace keys = SavedStateKeys;

std::string PlayerCarName(Engine& engine) {
    CarController* car = VehicleRegistry::Of(engine).playerVehicle();
    if (!car) return {};
    const CarNameHolder* holder = car->gameObject().GetComponentInChildren<CarNameHolder>(true);
    if (!holder) holder = car->gameObject().GetComponentInParent<CarNameHolder>();
    return holder ? holder->CarName : std::string();
}

Color ForCar(Engine& engine, const std::string& carName, float boost) {
    Color stock = Color::white;
    auto data = Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath);
    if (data && !data->CarList.empty())
        stock = data->CarList[static_cast<size_t>(data->GetCarIdFromName(carName))].StockCarColor.carBodyColor;
    float r = stock.r, g = stock.g, b = stock.b;
    // Each channel falls back on its own to the stock value, so a partly saved paint still gives a
    // full colour.
    if (const ISavedStore* store = engine.services().Get<ISavedStore>()) {
        r = store->GetFloat(keys::CarKey(carName, keys::kBodyRSuffix), r);
        g = store->GetFloat(keys::CarKey(carName, keys::kBodyGSuffix), g);
        b = store->GetFloat(keys::CarKey(carName, keys::kBodyBSuffix), b);
    }
    // Alpha is multiplied too, and a boost above 1 can push channels past 1, so whoever draws the
    // colour has to limit it, as MiniMapView does.
    return Color(boost * r, boost * g, boost * b, boost);
}

}  // namespace smk::PointerPaint
