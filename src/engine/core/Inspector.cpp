/*
 * Maps names to getter functions that run at each read, so a reader gets the current value rather
 * than one stored at publishing. An entry with an owner is hidden once that owner's life token is
 * cleared.
 */
#include "engine/core/Inspector.h"

#include <cstdio>

namespace smk {

void Inspector::Publish(const std::string& name, const Object* owner, Getter getter) {
    // Holding the token, not the object, lets the entry outlast its owner without touching freed
    // memory.
    entries_[name] = Entry{owner ? owner->Life() : nullptr, std::move(getter)};
}

void Inspector::Unpublish(const std::string& name) { entries_.erase(name); }

// Unknown names and dead owners both give an empty result, and the getter is not called.
std::optional<InspectValue> Inspector::Read(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end() || !Live(it->second)) return std::nullopt;
    return it->second.getter();
}

std::vector<std::string> Inspector::Names() const {
    std::vector<std::string> out;
    for (auto& [name, e] : entries_)
        if (Live(e)) out.push_back(name);
    return out;
}

std::string Inspector::ToText(const InspectValue& v) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(long long i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buf[64];
            // Nine significant digits print 0.1 as "0.1" and 1234567 in full, whereas the vector
            // format's six turn it into 1.23457e+06.
            std::snprintf(buf, sizeof buf, "%.9g", d);
            return buf;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vector3& p) const {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%.6g,%.6g,%.6g", p.x, p.y, p.z);
            return buf;
        }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace smk
