#pragma once
// SHA-1, only for the WebSocket opening handshake, where the protocol fixes it: the server proves
// it read the browser's key by hashing it. Nothing secret is ever hashed with it.
#include <array>
#include <cstdint>
#include <string_view>

namespace smk {

std::array<uint8_t, 20> Sha1(std::string_view bytes);

}  // namespace smk
