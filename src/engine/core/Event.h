#pragma once
// Typed events. A callback may subscribe or unsubscribe (itself or others) while the event is
// being raised: removed callbacks are not called again, added ones are called from the next raise.
#include <functional>
#include <memory>
#include <vector>

namespace smk {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Id Subscribe(Handler h) {
        Id id = core_->nextId++;
        core_->slots.push_back({id, std::make_shared<Handler>(std::move(h)), true});
        return id;
    }

    void Unsubscribe(Id id) {
        for (auto& s : core_->slots) {
            if (s.id == id && s.live) {
                s.live = false;
                core_->dirty = true;
            }
        }
        Compact();
    }

    void UnsubscribeAll() {
        for (auto& s : core_->slots) s.live = false;
        core_->dirty = true;
        Compact();
    }

    void Invoke(Args... args) {
        auto core = core_;  // the event's owner may die inside a callback
        ++core->depth;
        const size_t count = core->slots.size();
        for (size_t i = 0; i < count; ++i) {
            if (!core->slots[i].live) continue;
            auto handler = core->slots[i].handler;  // keeps the callable alive if it unsubscribes itself
            (*handler)(args...);
        }
        --core->depth;
        Compact(*core);
    }

    int Count() const {
        int n = 0;
        for (auto& s : core_->slots) n += s.live ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        Id id;
        std::shared_ptr<Handler> handler;
        bool live;
    };
    struct Core {
        std::vector<Slot> slots;
        Id nextId = 1;
        int depth = 0;
        bool dirty = false;
    };

    void Compact() { Compact(*core_); }
    static void Compact(Core& c) {
        if (c.depth > 0 || !c.dirty) return;
        std::erase_if(c.slots, [](const Slot& s) { return !s.live; });
        c.dirty = false;
    }

    std::shared_ptr<Core> core_;
};

}  // namespace smk
