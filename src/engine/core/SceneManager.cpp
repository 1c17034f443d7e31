/*
 * Holds at most one pending scene load and carries it out in ProcessPending. Both kinds of load go
 * through Request, which copies the scene's entry, so a later Register does not alter a load
 * already asked for. An engine must be attached before a pending load is processed, because
 * Activate uses it directly.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

namespace smk {

namespace {
constexpr float kAsyncWaitingProgress = 0.9f;
}

// Overwrites the first entry that matches either the name or the index. Pointers from the Find
// methods point into this list, so an append can invalidate them.
void SceneManager::Register(std::string name, int buildIndex, std::function<void(Engine&)> build) {
    for (auto& s : scenes_) {
        if (s.name == name || s.buildIndex == buildIndex) {
            s = SceneInfo{std::move(name), buildIndex, std::move(build)};
            return;
        }
    }
    scenes_.push_back(SceneInfo{std::move(name), buildIndex, std::move(build)});
}

const SceneInfo* SceneManager::FindByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneInfo* SceneManager::FindByIndex(int buildIndex) const {
    for (auto& s : scenes_)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

// A failed request leaves an earlier pending load in place, while a valid one replaces it.
bool SceneManager::Request(const SceneInfo* info, const std::string& what, std::shared_ptr<AsyncLoad> async) {
    if (!info) {
        if (engine_) engine_->log().Warning("No scene " + what + " to load");
        if (async) async->isDone = true;
        return false;
    }
    pending_ = Pending{*info, std::move(async), 0};
    return true;
}

bool SceneManager::LoadScene(const std::string& name) { return Request(FindByName(name), "named " + name, nullptr); }
bool SceneManager::LoadScene(int index) {
    return Request(FindByIndex(index), "with build index " + std::to_string(index), nullptr);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    Request(FindByName(name), "named " + name, op);
    return op;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncLoad>();
    Request(FindByIndex(index), "with build index " + std::to_string(index), op);
    return op;
}

void SceneManager::ProcessPending() {
    if (!pending_) return;
    Pending& p = *pending_;
    if (p.async) {
        // A background load reports its progress for a frame before it can activate.
        if (p.framesWaited++ == 0 || !p.async->allowSceneActivation) {
            p.async->progress = kAsyncWaitingProgress;
            return;
        }
    }
    SceneInfo info = p.scene;
    auto async = p.async;
    // Cleared before activation, so a load requested by the new scene's builder stays pending for
    // the next call. The copies above are needed because p refers into pending_.
    pending_.reset();
    Activate(info);
    if (async) {
        async->progress = 1.f;
        async->isDone = true;
    }
}

void SceneManager::Activate(const SceneInfo& info) {
    engine_->UnloadSceneObjects();
    // The handle, name and index change before the builder runs, so it already sees the new scene
    // as active.
    ++activeHandle_;
    activeName_ = info.name;
    activeIndex_ = info.buildIndex;
    engine_->log().Info("Scene loaded: " + info.name);
    {
        Engine::BuildScope scope(*engine_);
        if (info.build) info.build(*engine_);
    }
    sceneLoaded.Invoke(info.name);
}

}  // namespace smk
