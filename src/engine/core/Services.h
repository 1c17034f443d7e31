#pragma once
// The engine context's services (store, physics world, audio, room client, HTTP, resources).
// Game code reaches them through the engine, never through globals. A service that was never
// provided reads as null.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace smk {

class Services {
public:
    template <class T>
    void Set(std::shared_ptr<T> service) {
        if (service) {
            map_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(service);
        } else {
            map_.erase(std::type_index(typeid(T)));
        }
    }
    template <class T>
    T* Get() const {
        auto it = map_.find(std::type_index(typeid(T)));
        return it == map_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    std::shared_ptr<T> Shared() const {
        auto it = map_.find(std::type_index(typeid(T)));
        return it == map_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    void Remove() { map_.erase(std::type_index(typeid(T))); }
    void Clear() { map_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> map_;
};

}  // namespace smk
