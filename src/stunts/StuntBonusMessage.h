#pragma once
// The HUD line under the points panel that names the last bonus: "NEAR MISS +750",
// "SPEED TRAP 150 KM/H +750". It listens to the scene's StuntManager and hides itself again after
// a moment.
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "stunts/StuntBonus.h"

namespace smk {

class StuntManager;
class Text;

class StuntBonusMessage : public Component {
public:
    static constexpr double kShowSeconds = 1.6;

    Ref<Text> MessageText;
    // The object shown while a message stands (the text's holder).
    Ref<GameObject> MessageUI;

    void Start() override;
    void OnDestroy() override;

    static std::string Describe(const StuntBonus& bonus);

private:
    void Show(const StuntBonus& bonus);
    Routine HideLater();

    Ref<StuntManager> manager_;
    int sub_ = 0;
    RoutineHandle hide_;
};

}  // namespace smk
