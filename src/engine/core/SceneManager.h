#pragma once
// Scenes registered by name and build index, loaded at once or in the background. A load asked
// for during a frame takes effect at the end of that frame (a background load a frame later):
// every object of the old scene is destroyed, apart from those kept across loads, and the new
// scene's builder runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace smk {

class Engine;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    std::function<void(Engine&)> build;
};

// The progress of a background load.
struct AsyncLoad {
    float progress = 0.f;
    bool isDone = false;
    // While false the load stops at 0.9 and waits, as the boot scene's loading bar expects.
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    void Register(std::string name, int buildIndex, std::function<void(Engine&)> build);
    const SceneInfo* FindByName(const std::string& name) const;
    const SceneInfo* FindByIndex(int buildIndex) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }

    // False (and a log line) when no scene has that name or index.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    int activeSceneHandle() const { return activeHandle_; }
    bool loadPending() const { return pending_.has_value(); }

    // Raised after a scene has been built, with its name.
    Event<const std::string&> sceneLoaded;

    // ---- driven by the engine ----
    void AttachEngine(Engine* engine) { engine_ = engine; }
    // Runs at the end of each frame.
    void ProcessPending();

private:
    struct Pending {
        SceneInfo scene;
        std::shared_ptr<AsyncLoad> async;
        int framesWaited = 0;
    };
    bool Request(const SceneInfo* info, const std::string& what, std::shared_ptr<AsyncLoad> async);
    void Activate(const SceneInfo& info);

    Engine* engine_ = nullptr;
    std::vector<SceneInfo> scenes_;
    std::optional<Pending> pending_;
    std::string activeName_;
    int activeIndex_ = -1;
    int activeHandle_ = 1;
};

}  // namespace smk
