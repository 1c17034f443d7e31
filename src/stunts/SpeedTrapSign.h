#pragma once
// The board beside a speed trap: three amber seven-segment digits that show the last speed the
// trap measured, in whole km/h (dark until the first car crosses). The digits are drawn into the
// board's own texture, which the renderer uploads again when it changes.
#include <memory>
#include "engine/core/Component.h"

namespace smk {

class Texture;

class SpeedTrapSign : public Component {
public:
    static constexpr int kDigits = 3;
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 48;
    static constexpr int kMaxShown = 999;

    SpeedTrapSign();

    // The face the board's material shows, made with the sign (dark).
    std::shared_ptr<Texture> Display;

    // Draws the speed (km/h, rounded down, held to 0..999).
    void ShowSpeed(float kmh);
    // The number on the board; -1 while dark.
    int shownSpeed() const { return shown_; }

private:
    void Clear();
    void DrawDigit(int slot, int digit);
    void Segment(int x0, int y0, int w, int h);
    int shown_ = -1;
};

}  // namespace smk
