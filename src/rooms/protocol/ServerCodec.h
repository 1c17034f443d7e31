#pragma once
// Messages from the server to a client: encoding on the server, checked decoding on the client.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rooms/protocol/Messages.h"

namespace smk::wire {

ServerType TypeOf(const ServerMessage& m);
std::optional<std::vector<uint8_t>> EncodeServer(const ServerMessage& m);
std::optional<ServerMessage> DecodeServer(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace smk::wire
