/*
 * Maps finger ids to small pointer numbers through one map, which Press fills and Release empties.
 */
#include "desktop/TouchPointers.h"

#include <set>

namespace smk {

int TouchPointers::Press(int64_t fingerId) {
    // A repeated press keeps the finger's number.
    if (auto known = Find(fingerId)) return *known;
    std::set<int> used;
    for (auto& [finger, id] : fingers_) used.insert(id);
    // With 0 and 2 taken the search stops at 1, so gaps are filled first.
    int id = 0;
    while (used.count(id)) ++id;
    fingers_[fingerId] = id;
    return id;
}

std::optional<int> TouchPointers::Find(int64_t fingerId) const {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> TouchPointers::Release(int64_t fingerId) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end()) return std::nullopt;
    int id = it->second;
    fingers_.erase(it);
    return id;
}

}  // namespace smk
