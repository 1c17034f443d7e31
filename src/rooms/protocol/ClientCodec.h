#pragma once
// Messages from a client to the server: encoding on the client, checked decoding on the server.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rooms/protocol/Messages.h"

namespace smk::wire {

ClientType TypeOf(const ClientMessage& m);
// Empty when a field breaks its cap (nothing is sent then).
std::optional<std::vector<uint8_t>> EncodeClient(const ClientMessage& m);
// Empty, with the reason in `error`, when the bytes are not exactly one well-formed message.
std::optional<ClientMessage> DecodeClient(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace smk::wire
