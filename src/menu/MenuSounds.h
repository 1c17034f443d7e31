#pragma once
// The menu's sounds, made as short tones until recorded clips come with the assets: one clip per
// menu sound index (see MainMenuManager) and the camera's two transition swooshes.
#include <memory>
#include <vector>

namespace smk {

class AudioClip;

namespace MenuSounds {

// Ten clips, indexed as MainMenuManager::PlayMenuSound expects.
std::vector<std::shared_ptr<AudioClip>> MenuClips();
// The menu camera's transition clips.
std::vector<std::shared_ptr<AudioClip>> TransitionClips();
// A decaying sine from `startHz` gliding to `endHz`, mono 16-bit.
std::shared_ptr<AudioClip> Tone(const char* name, float startHz, float endHz, float seconds);

}  // namespace MenuSounds
}  // namespace smk
