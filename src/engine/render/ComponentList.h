#pragma once
// An ordered list of live components of one kind, kept by the render registry so the desktop
// front-end can walk what it must draw. Entries are weak handles: a component freed without its
// OnDisable (retired during a destroy call) simply reads as gone. Adding and removing are O(1);
// the list keeps the order in which components were added.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace smk {

template <class T>
class ComponentList {
public:
    void Add(T* c) {
        if (!c) return;
        auto it = index_.find(c);
        if (it != index_.end() && items_[it->second].Get() == c) return;
        index_[c] = items_.size();
        items_.emplace_back(c);
    }

    void Remove(const T* c) {
        auto it = index_.find(c);
        if (it == index_.end()) return;
        items_[it->second].Reset();
        index_.erase(it);
        ++holes_;
        if (holes_ > kCompactAfterHoles && holes_ * 2 > items_.size()) Compact();
    }

    bool Contains(const T* c) const {
        auto it = index_.find(c);
        return it != index_.end() && items_[it->second].Get() == c;
    }

    // The live entries, in the order they were added.
    std::vector<T*> Live() const {
        std::vector<T*> out;
        out.reserve(items_.size() - holes_);
        for (auto& r : items_)
            if (T* t = r.Get()) out.push_back(t);
        return out;
    }

private:
    static constexpr size_t kCompactAfterHoles = 32;

    void Compact() {
        std::vector<Ref<T>> kept;
        kept.reserve(items_.size() - holes_);
        index_.clear();
        for (auto& r : items_) {
            if (T* t = r.Get()) {
                index_[t] = kept.size();
                kept.push_back(r);
            }
        }
        items_ = std::move(kept);
        holes_ = 0;
    }

    std::vector<Ref<T>> items_;
    std::unordered_map<const T*, size_t> index_;
    size_t holes_ = 0;
};

}  // namespace smk
