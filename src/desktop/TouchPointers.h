#pragma once
// Numbers the fingers on a touch screen the way the UI expects: the first finger down is pointer
// 0, the next free number goes to each further finger, and a lifted finger frees its number.
// (The mouse is the event system's own pointer, EventSystem::kMousePointerId.)
#include <cstdint>
#include <map>
#include <optional>

namespace smk {

class TouchPointers {
public:
    // The pointer number for a new finger (the smallest one free).
    int Press(int64_t fingerId);
    // The number of a finger that is down, if it is.
    std::optional<int> Find(int64_t fingerId) const;
    // Frees the finger's number and returns it.
    std::optional<int> Release(int64_t fingerId);
    // Every finger's number, e.g. to cancel them all when the window loses the focus.
    const std::map<int64_t, int>& fingers() const { return fingers_; }
    void Clear() { fingers_.clear(); }

private:
    std::map<int64_t, int> fingers_;
};

}  // namespace smk
