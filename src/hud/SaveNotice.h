#pragma once
// Tells the player, on screen and in their language, what the saved state found: that progress is not
// being saved (the save folder is full or read-only), or that the save was changed outside the game.
// The store hands each notice out once per run (ISavedStore::TakeNotices), so a notice shown in the menu
// is not shown again in the drive; but a scene whose own progress cannot be saved (a bank made while the
// disk stays full) says so once more, once per scene. One of these sits in the menu and one in the HUD.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Engine;
class GameObject;
class Localization;
class Text;

class SaveNotice : public Component {
public:
    static constexpr float kShowSeconds = 8.0f;

    // The strip that is shown while a notice is up, and its label.
    Ref<GameObject> Strip;
    Ref<Text> Label;

    static constexpr float kDefaultTop = -24.0f;
    // A hidden strip across the top of `canvas` (its top edge `top` units below the canvas's), with its own
    // localization, and the notice on it.
    static SaveNotice* Build(Engine& engine, GameObject* canvas, float top = kDefaultTop);

    void Awake() override;
    void Start() override;
    void Update() override;

    // The text on screen now; empty while nothing is shown.
    const std::string& Shown() const { return shown_; }

private:
    std::string Phrase(int line, const char* fallback) const;
    void Show(const std::vector<std::string>& lines);

    std::string shown_;
    float hideIn_ = 0.0f;
    // Unsaved writes when the scene started, and whether this scene has told the player already.
    int unsavedAtStart_ = 0;
    bool toldNotSaving_ = false;
};

}  // namespace smk
