#pragma once
// The one way the game turns JSON into text. Much of what it writes comes from outside (script
// lines, the settings files, peers' names, web answers, saved strings) and may hold bytes that
// are not UTF-8; the JSON writer would throw on those and end the game. Here every such byte is
// written as U+FFFD instead, so a garbled name prints as a garbled name.
#include <string>

#include <nlohmann/json.hpp>

namespace smk {

// `indent` as in nlohmann's dump: -1 writes one line, 0 or more pretty-prints.
std::string JsonText(const nlohmann::json& value, int indent = -1);

}  // namespace smk
