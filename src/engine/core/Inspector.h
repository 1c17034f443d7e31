#pragma once
// Values that components publish for inspection: the headless runner and tests read them by name
// ("scene.active", "car.speed", "stunt.points"). A value whose owner is destroyed disappears.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

using InspectValue = std::variant<bool, long long, double, std::string, Vector3>;

class Inspector {
public:
    using Getter = std::function<InspectValue()>;

    // Publishes under `name`; replaces an earlier value of that name. `owner` may be null for
    // engine-level values that live as long as the engine.
    void Publish(const std::string& name, const Object* owner, Getter getter);
    void Unpublish(const std::string& name);
    std::optional<InspectValue> Read(const std::string& name) const;
    std::vector<std::string> Names() const;

    static std::string ToText(const InspectValue& v);

private:
    struct Entry {
        std::shared_ptr<LifeToken> owner;  // null: lives with the engine
        Getter getter;
    };
    bool Live(const Entry& e) const { return !e.owner || e.owner->alive; }
    std::map<std::string, Entry> entries_;
};

}  // namespace smk
