#pragma once
// The opening handshake of a browser's WebSocket: an HTTP/1.1 GET asking to upgrade, answered
// "101 Switching Protocols" with the key's proof, or refused with a plain HTTP error. The request
// is read as it arrives; one that grows past a few kilobytes is refused before it is complete.
#include <cstddef>
#include <string>
#include <string_view>

namespace smk {

struct HandshakeReply {
    enum class State { Incomplete, Accepted, Refused };
    State state = State::Incomplete;
    std::string response;  // what to send back (empty while incomplete)
    size_t consumed = 0;   // bytes of the request, header end included (frames may follow)
    std::string reason;    // why a request was refused, for the log
};

inline constexpr size_t kMaxHandshakeBytes = 8 * 1024;

// `received` is everything read from the connection so far.
HandshakeReply ReadHandshake(std::string_view received);

// The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key.
std::string WebSocketAcceptKey(std::string_view key);

}  // namespace smk
