#ifdef __EMSCRIPTEN__
// The page's connection to the room server: the browser's WebSocket to ws://ADDRESS:PORT/, where
// PORT is the server's WebSocket port. The browser calls back between frames; what it delivers
// waits here until the room client services the connection, as ENet's events do.
#include <emscripten/websocket.h>

#include <deque>
#include <string>
#include <vector>

#include "rooms/client/ClientConnection.h"
#include "rooms/protocol/ProtocolLimits.h"

namespace smk {

namespace {
// What the server says with a close code of 4000 + its disconnect code (0: just gone).
constexpr unsigned short kCloseCodeBase = 4000;
constexpr unsigned short kCloseCodeLast = 4999;
constexpr unsigned short kNormalClose = 1000;
}  // namespace

struct PageSocket {
    EMSCRIPTEN_WEBSOCKET_T socket = 0;
    bool opened = false;       // the browser said open; not yet told to the room client
    bool connected = false;
    bool closed = false;
    uint32_t closeCode = 0;
    std::deque<std::vector<uint8_t>> inbox;  // whole messages, channel byte first
};

namespace {
EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* user);
EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* user);
EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* e, void* user);
EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void*);
}  // namespace

ClientConnection::ClientConnection() = default;

ClientConnection::~ClientConnection() { Close(); }

bool ClientConnection::isOpen() const { return page_ != nullptr; }

bool ClientConnection::Open(const std::string& address, uint16_t port, uint32_t, std::string* error) {
    if (page_) Close();
    if (!emscripten_websocket_is_supported()) {
        if (error) *error = "this browser has no WebSocket";
        return false;
    }
    // Only a host name or an address goes into the URL: nothing that could add a path or a scheme.
    for (char c : address) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok || address.empty()) {
            if (error) *error = "cannot use the room server address " + address;
            return false;
        }
    }
    const std::string url = "ws://" + address + ":" + std::to_string(port) + "/";
    EmscriptenWebSocketCreateAttributes attrs;
    emscripten_websocket_init_create_attributes(&attrs);
    attrs.url = url.c_str();
    attrs.protocols = nullptr;
    attrs.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attrs);
    if (socket <= 0) {
        if (error) *error = "cannot open a WebSocket to " + url;
        return false;
    }
    page_ = std::make_unique<PageSocket>();
    page_->socket = socket;
    emscripten_websocket_set_onopen_callback(socket, page_.get(), OnOpen);
    emscripten_websocket_set_onmessage_callback(socket, page_.get(), OnMessage);
    emscripten_websocket_set_onclose_callback(socket, page_.get(), OnClose);
    emscripten_websocket_set_onerror_callback(socket, page_.get(), OnError);
    return true;
}

void ClientConnection::Close() {
    if (!page_) return;
    if (!page_->closed) emscripten_websocket_close(page_->socket, kNormalClose, "");
    emscripten_websocket_delete(page_->socket);  // also drops its callbacks
    page_.reset();
}

// A page cannot leave a socket unclosed: the browser ends it either way.
void ClientConnection::Abandon() { Close(); }

bool ClientConnection::Send(std::span<const uint8_t> bytes, uint8_t channel, bool) {
    if (!page_ || !page_->connected || page_->closed) return false;
    std::vector<uint8_t> framed;
    framed.reserve(bytes.size() + 1);
    framed.push_back(channel);
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    return emscripten_websocket_send_binary(page_->socket, framed.data(), static_cast<uint32_t>(framed.size())) ==
           EMSCRIPTEN_RESULT_SUCCESS;
}

std::optional<uint32_t> ClientConnection::Service(const Handlers& handlers, int maxEvents) {
    if (!page_) return std::nullopt;
    if (page_->opened) {
        page_->opened = false;
        page_->connected = true;
        handlers.opened();
    }
    for (int n = 0; page_ && n < maxEvents && !page_->inbox.empty(); ++n) {
        std::vector<uint8_t> m = std::move(page_->inbox.front());
        page_->inbox.pop_front();
        if (m.empty() || m[0] >= wire::kChannelCount) continue;  // not a protocol message
        handlers.packet(std::span<const uint8_t>(m).subspan(1));
    }
    if (page_ && page_->closed && page_->inbox.empty()) {
        const uint32_t code = page_->closeCode;
        Close();
        return code;
    }
    return std::nullopt;
}

void ClientConnection::Flush() {}  // the browser sends at once

namespace {
PageSocket& Of(void* user) { return *static_cast<PageSocket*>(user); }

EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* user) {
    Of(user).opened = true;
    return EM_TRUE;
}

EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* user) {
    if (!e->isText) Of(user).inbox.emplace_back(e->data, e->data + e->numBytes);
    return EM_TRUE;
}

EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* e, void* user) {
    auto& page = Of(user);
    page.closed = true;
    page.closeCode = e->code >= kCloseCodeBase && e->code <= kCloseCodeLast ? e->code - kCloseCodeBase : 0;
    return EM_TRUE;
}

// A failed connection is always followed by its close, which ends it here.
EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void*) { return EM_TRUE; }
}  // namespace

}  // namespace smk
#endif
