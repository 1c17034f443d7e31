#pragma once
// A connection that is not an ENet peer (a browser's WebSocket): the server sends it the same
// protocol messages, each with the channel it would have gone on, and ends it with the same
// disconnect codes. Its owner (the gate) keeps it alive until it reports it closed.
#include <cstddef>
#include <cstdint>
#include <span>

namespace smk {

class SessionLink {
public:
    virtual ~SessionLink() = default;
    // One protocol message on channel 0 (reliable) or 1 (states: dropped while the link is backed up).
    virtual void Send(uint8_t channel, std::span<const uint8_t> bytes) = 0;
    // Says why and lets that reach the other side before the connection goes.
    virtual void Close(uint32_t disconnectCode) = 0;
    // Ends the connection now, unsent data and all.
    virtual void Abort() = 0;
    // Bytes queued for the other side and not yet handed to the socket.
    virtual size_t QueuedBytes() const = 0;

    void* user = nullptr;  // the server's session while it has one
};

}  // namespace smk
