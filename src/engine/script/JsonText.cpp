/*
 * Dumps JSON with non-ASCII characters kept unescaped and invalid UTF-8 replaced instead of
 * throwing.
 */
#include "engine/script/JsonText.h"

namespace smk {

std::string JsonText(const nlohmann::json& value, int indent) {
    constexpr char kIndentChar = ' ';
    constexpr bool kEnsureAscii = false;
    return value.dump(indent, kIndentChar, kEnsureAscii, nlohmann::json::error_handler_t::replace);
}

}  // namespace smk
