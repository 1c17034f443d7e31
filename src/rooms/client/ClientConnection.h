#pragma once
// The client's one connection to the room server: open, send on the reliable or the state
// channel, service, close. ENet on a desktop; in a page, which has no UDP, a WebSocket to the
// server's WebSocket port (each message after its channel byte), through the browser's own API.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace smk {

struct PageSocket;

class ClientConnection {
public:
    struct Handlers {
        std::function<void()> opened;
        std::function<void(std::span<const uint8_t>)> packet;
    };

    ClientConnection();
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // Starts connecting; false (with the reason) when the address is not understood.
    bool Open(const std::string& address, uint16_t port, uint32_t connectData, std::string* error);
    // Ends the connection at once, telling the server if it can.
    void Close();
    // Ends it the way a crashed game does: the server is not told and has to time the peer out.
    void Abandon();
    bool isOpen() const;

    bool Send(std::span<const uint8_t> bytes, uint8_t channel, bool reliable);
    // Delivers what arrived. When the server ends the connection, the rest is dropped, the
    // connection is closed and its disconnect data returned.
    std::optional<uint32_t> Service(const Handlers& handlers, int maxEvents);
    void Flush();

private:
#ifdef __EMSCRIPTEN__
    std::unique_ptr<PageSocket> page_;  // the browser's socket and what its callbacks delivered
#else
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
#endif
};

}  // namespace smk
