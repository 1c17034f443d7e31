/*
 * Takes one browser connection from its raw socket through the HTTP upgrade to WebSocket messages,
 * with wslay calling back into the object for its socket reads and writes. Until Upgrade creates
 * ctx_, Read collects the request; afterwards it lets wslay parse frames into inbox_ and then
 * passes them to the gate's events. Send and Close only queue, and Write moves the queue to the
 * socket. A failure sets dead_ and leaves the object in place, so its owner has to check for that
 * and destroy it.
 */
#ifndef __EMSCRIPTEN__
#include "rooms/server/WebSocketConnection.h"

#include <sys/socket.h>
#include <unistd.h>
#include <wslay/wslay.h>

#include <cerrno>
#include <chrono>

#include "engine/core/Log.h"
#include "rooms/protocol/ProtocolLimits.h"
#include "rooms/server/WebSocketHandshake.h"

namespace smk {

namespace {
constexpr size_t kReadChunk = 4096;
// States are worth nothing late: past this backlog a state is dropped, as ENet drops old ones.
constexpr size_t kStateBacklogBytes = 64 * 1024;
// Close codes 4000-4999 are the application's own: 4000 + the room server's disconnect code.
constexpr uint16_t kCloseCodeBase = 4000;

WebSocketConnection& Self(void* user) { return *static_cast<WebSocketConnection*>(user); }

// wslay expects -1 plus an error code. Would-block merely ends this round of reading, while a
// callback failure makes wslay_event_recv return nonzero, on which Read marks the connection dead.
ssize_t OnRecv(wslay_event_context_ptr ctx, uint8_t* buf, size_t len, int, void* user) {
    const long n = Self(user).RecvInto(buf, len);
    if (n < 0) wslay_event_set_error(ctx, n == -2 ? WSLAY_ERR_WOULDBLOCK : WSLAY_ERR_CALLBACK_FAILURE);
    return n < 0 ? -1 : n;
}

ssize_t OnSend(wslay_event_context_ptr ctx, const uint8_t* data, size_t len, int, void* user) {
    const long n = Self(user).SendFrom(data, len);
    if (n < 0) wslay_event_set_error(ctx, n == -2 ? WSLAY_ERR_WOULDBLOCK : WSLAY_ERR_CALLBACK_FAILURE);
    return n < 0 ? -1 : n;
}

void OnMsg(wslay_event_context_ptr, const wslay_event_on_msg_recv_arg* arg, void* user) {
    Self(user).OnMessage(arg->opcode, arg->msg, arg->msg_length);
}
}  // namespace

WebSocketConnection::WebSocketConnection(int fd, uint32_t host, std::string address, double now,
                                         const WebSocketGateConfig& config, Log& log)
    : fd_(fd), host_(host), address_(std::move(address)), openedAt_(now), config_(config), log_(log) {}

WebSocketConnection::~WebSocketConnection() {
    if (ctx_) wslay_event_context_free(ctx_);
    ::close(fd_);
}

// -2: nothing now (would block); -1: the connection failed or ended.
long WebSocketConnection::RecvInto(uint8_t* buf, size_t len) {
    // Bytes that came in behind the upgrade request precede anything still in the socket, so they
    // are served first. With 10 of them and a len of 4, three calls return 4, 4 and 2.
    if (!early_.empty()) {
        const size_t n = std::min(len, early_.size());
        std::copy(early_.begin(), early_.begin() + static_cast<long>(n), buf);
        early_.erase(early_.begin(), early_.begin() + static_cast<long>(n));
        return static_cast<long>(n);
    }
    const ssize_t n = ::recv(fd_, buf, len, 0);
    if (n > 0) return n;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return -2;
    // A recv of 0 means the other side closed its end, and lands here together with the real
    // errors.
    return -1;
}

long WebSocketConnection::SendFrom(const uint8_t* data, size_t len) {
    // Without MSG_NOSIGNAL, writing to a connection the browser has already dropped would raise
    // SIGPIPE, which by default ends the whole process.
    const ssize_t n = ::send(fd_, data, len, MSG_NOSIGNAL);
    if (n >= 0) return n;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return -2;
    return -1;
}

void WebSocketConnection::OnMessage(uint8_t opcode, const uint8_t* msg, size_t len) {
    if (opcode != WSLAY_BINARY_FRAME && opcode != WSLAY_TEXT_FRAME) return;  // control frames: wslay's
    // Copied because wslay owns msg only for the length of the callback. Delivery waits until
    // wslay_event_recv has returned, so no handler runs in the middle of wslay's parsing.
    inbox_.push_back(Message{std::vector<uint8_t>(msg, msg + len), opcode == WSLAY_BINARY_FRAME});
}

void WebSocketConnection::Read(double now, const WebSocketGateEvents& events) {
    if (dead_) return;
    if (!ctx_) return ReadHandshake(now, events);
    if (wslay_event_want_read(ctx_) && wslay_event_recv(ctx_) != 0) dead_ = true;
    std::vector<Message> inbox;
    inbox.swap(inbox_);
    for (const Message& m : inbox) {
        // A handler may abort or close this link, or clear user, partway through the batch; the
        // messages after that are dropped.
        if (dead_ || closeBy_ > 0.0 || !user) break;
        events.received(*this, m.bytes, m.binary);
    }
}

void WebSocketConnection::ReadHandshake(double now, const WebSocketGateEvents& events) {
    uint8_t buf[kReadChunk];
    for (;;) {
        const long n = RecvInto(buf, sizeof buf);
        if (n == -2) break;
        if (n < 0) {
            dead_ = true;
            return;
        }
        request_.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
        // Checked after each chunk, so the request can pass the cap by up to one chunk before this
        // loop stops.
        if (request_.size() > kMaxHandshakeBytes) break;
    }
    const HandshakeReply reply = smk::ReadHandshake(request_);
    if (reply.state == HandshakeReply::State::Incomplete) {
        // Reached even when nothing new arrived, so a client that connects and stays silent times
        // out as well.
        if (now - openedAt_ > config_.handshakeSeconds) {
            log_.Warning("Room server: WebSocket from " + address_ + " did not finish its upgrade in time");
            dead_ = true;
        }
        return;
    }
    if (reply.state == HandshakeReply::State::Refused) {
        log_.Warning("Room server: refused a WebSocket from " + address_ + ": " + reply.reason);
        SendFrom(reinterpret_cast<const uint8_t*>(reply.response.data()), reply.response.size());
        dead_ = true;
        return;
    }
    // Whatever lies past reply.consumed is already WebSocket data. It has to be saved before
    // request_ is cleared, and RecvInto hands it to wslay.
    early_.assign(request_.begin() + static_cast<long>(reply.consumed), request_.end());
    request_.clear();
    if (!Upgrade(reply.response)) {
        dead_ = true;
        return;
    }
    // Has to come before the first frames are read: Read discards messages while user is null.
    events.opened(*this, host_, address_);
    // ctx_ is set now, so this call takes the frame path. It cannot wait for the next poll, which
    // knows nothing of the bytes held in early_.
    Read(now, events);
}

bool WebSocketConnection::Upgrade(const std::string& response) {
    // The reply is a short line or two: a socket that cannot take it at once is not worth waiting for.
    if (SendFrom(reinterpret_cast<const uint8_t*>(response.data()), response.size()) !=
        static_cast<long>(response.size()))
        return false;
    static const wslay_event_callbacks callbacks{OnRecv, OnSend, nullptr, nullptr, nullptr, nullptr, OnMsg};
    // wslay keeps this pointer for the callbacks, so the object must stay at one address for as
    // long as ctx_ lives.
    if (wslay_event_context_server_init(&ctx_, &callbacks, this) != 0) return false;
    wslay_event_config_set_max_recv_msg_length(ctx_, config_.maxMessageBytes);
    return true;
}

void WebSocketConnection::Send(uint8_t channel, std::span<const uint8_t> bytes) {
    if (!ctx_ || dead_ || closeBy_ > 0.0) return;
    if (channel == wire::kStateChannel && QueuedBytes() > kStateBacklogBytes) return;
    std::vector<uint8_t> framed;
    framed.reserve(bytes.size() + 1);
    // A WebSocket is a single stream, so the channel travels as the first byte: a 3-byte message
    // on channel 1 goes out as 4 bytes, starting with 1.
    framed.push_back(channel);
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    const wslay_event_msg msg{WSLAY_BINARY_FRAME, framed.data(), framed.size()};
    wslay_event_queue_msg(ctx_, &msg);  // copies the bytes
}

void WebSocketConnection::Close(uint32_t disconnectCode) {
    if (!ctx_ || dead_ || closeBy_ > 0.0) return;
    using namespace std::chrono;
    // A closeBy_ above 0 also marks the link as closing: Send and a second Close do nothing, and
    // Read stops delivering.
    closeBy_ = duration<double>(steady_clock::now().time_since_epoch()).count() + config_.closeGraceSeconds;
    wslay_event_queue_close(ctx_, static_cast<uint16_t>(kCloseCodeBase + disconnectCode), nullptr, 0);
}

size_t WebSocketConnection::QueuedBytes() const { return ctx_ ? wslay_event_get_queued_msg_length(ctx_) : 0; }

bool WebSocketConnection::wantsWrite() const { return ctx_ && !dead_ && wslay_event_want_write(ctx_); }

void WebSocketConnection::Write(double now) {
    if (dead_ || !ctx_) return;
    if (wslay_event_want_write(ctx_) && wslay_event_send(ctx_) != 0) dead_ = true;
    // Both closes exchanged (or the other side is gone): the connection has ended.
    if (!wslay_event_want_read(ctx_) && !wslay_event_want_write(ctx_)) dead_ = true;
    // The deadline was taken from steady_clock, so now has to be seconds on that same clock for
    // the grace period to hold.
    if (closeBy_ > 0.0 && now > closeBy_) dead_ = true;
}

}  // namespace smk
#endif
