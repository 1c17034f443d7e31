#pragma once
// Remote-call parameters written as text, for the headless runner and tools:
// "b:true", "i:42", "f:1.5", "s:Ann", "v:1,2,3" (a 3-float vector), "q:0,0,0,1" (a quaternion).
#include <optional>
#include <string>

#include "engine/net/rooms/RoomTypes.h"

namespace smk {

std::optional<RpcValue> ParseRpcArg(const std::string& text);
std::string RpcArgToText(const RpcValue& value);
std::optional<RpcTarget> ParseRpcTarget(const std::string& text);

}  // namespace smk
