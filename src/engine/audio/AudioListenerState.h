#pragma once
// The game-wide listener settings: the master volume that scene fades drive (1 − fade alpha) and
// the pause switch. Kept by the audio system; it does not change when scenes load.
namespace smk {

class AudioListenerState {
public:
    float volume() const { return volume_; }
    // Kept within 0..1.
    void SetVolume(float v) { volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    // While paused, sources stand still (unless they ignore the listener's pause).
    bool pause() const { return pause_; }
    void SetPause(bool p) { pause_ = p; }

private:
    float volume_ = 1.0f;
    bool pause_ = false;
};

}  // namespace smk
