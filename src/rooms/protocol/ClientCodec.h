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

// The hot path of the relay: a car state, twenty a second from every player, read without
// building the message. `body` is everything after the type byte.
struct StateView {
    int viewId = 0;
    std::span<const uint8_t> body;
};
// Set exactly when DecodeClient would decode the bytes as a State.
std::optional<StateView> PeekState(std::span<const uint8_t> bytes);
// The StateRelay of `state` from `senderActor` into `out` (at least kMaxStateRelayBytes long), the
// same bytes EncodeServer gives; returns how many.
inline constexpr size_t kMaxStateRelayBytes = 1 + 4 + 12 + 1 + kMaxObjectStateBytes;
size_t WriteStateRelay(std::span<uint8_t> out, int senderActor, const StateView& state);

}  // namespace smk::wire
