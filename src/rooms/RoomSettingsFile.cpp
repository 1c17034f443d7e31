/*
 * Overlays the address and port found in a JSON file's room server section onto settings the
 * caller has already filled. A missing section or key is no error and leaves the caller's value
 * standing, while an unreadable file or a wrong type returns false with a reason.
 */
#include "rooms/RoomSettingsFile.h"

#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

namespace smk {

namespace {
constexpr const char* kSection = "roomServer";

// Lets each check report and return false in one statement; the caller may pass no error string.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}
}  // namespace

bool ReadRoomSettings(const std::string& path, RoomConnectSettings& settings, std::string* error) {
    std::ifstream in(path);
    if (!in) return Fail(error, "cannot read " + path);
    // The false turns exceptions off, so bad JSON comes back as a discarded value.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Fail(error, path + " is not a JSON object");
    if (!doc.contains(kSection)) return true;
    const auto& section = doc[kSection];
    if (!section.is_object()) return Fail(error, std::string(kSection) + " is not an object");
    if (section.contains("address")) {
        if (!section["address"].is_string()) return Fail(error, "roomServer.address is not a text");
        settings.address = section["address"].get<std::string>();
    }
    if (section.contains("port")) {
        const auto& port = section["port"];
        // Checked before narrowing to 16 bits, where 70000 would wrap to 4464.
        if (!port.is_number_integer() || port.get<long long>() < 0 ||
            port.get<long long>() > std::numeric_limits<uint16_t>::max())
            return Fail(error, "roomServer.port is not a port number");
        settings.port = static_cast<uint16_t>(port.get<long long>());
    }
    return true;
}

}  // namespace smk
