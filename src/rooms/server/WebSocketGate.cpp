/*
 * Listens on a TCP socket and runs the WebSocket connections that arrive there, on non-blocking
 * sockets. AddPollFds supplies the descriptors to wait on, Service accepts and reads, and Flush
 * writes, reports the links that ended and destroys them. Between those steps a link is only
 * marked dead, so Flush is where links leave the list while the gate lives. In a page, opening the
 * gate just fails with a message.
 */
#include "rooms/server/WebSocketGate.h"

#ifdef __EMSCRIPTEN__
namespace smk {
// A page cannot listen: the gate exists only in a native server.
std::unique_ptr<WebSocketGate> OpenWebSocketGate(const WebSocketGateConfig&, Log&, std::string* error) {
    if (error) *error = "no WebSocket listener in a page";
    return nullptr;
}
}  // namespace smk
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "rooms/server/WebSocketConnection.h"

namespace smk {

namespace {
constexpr int kListenBacklog = 128;
constexpr int kAcceptsPerService = 64;

bool NonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// A dotted address is converted directly; only a name goes to getaddrinfo, which may block on a
// lookup, and its first IPv4 result is taken.
bool Resolve(const std::string& address, in_addr& out) {
    if (address.empty() || address == "0.0.0.0") {
        out.s_addr = htonl(INADDR_ANY);
        return true;
    }
    if (inet_pton(AF_INET, address.c_str(), &out) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    out = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

class TcpWebSocketGate final : public WebSocketGate {
public:
    TcpWebSocketGate(int fd, uint16_t port, const WebSocketGateConfig& config, Log& log)
        : fd_(fd), port_(port), config_(config), log_(log) {}
    ~TcpWebSocketGate() override {
        links_.clear();
        ::close(fd_);
    }

    uint16_t port() const override { return port_; }
    size_t linkCount() const override { return links_.size(); }

    void AddPollFds(std::vector<pollfd>& fds) const override {
        fds.push_back(pollfd{fd_, POLLIN, 0});
        // POLLOUT is asked for only while a link has something to write. An idle socket is nearly
        // always writable, so asking regardless would make poll return at once each time.
        for (const auto& c : links_)
            fds.push_back(pollfd{c->fd(), static_cast<short>(POLLIN | (c->wantsWrite() ? POLLOUT : 0)), 0});
    }

    void Service(double now, const WebSocketGateEvents& events) override {
        Accept(now);
        // A link may be opened, or closed by the server, while we walk: walk by index.
        for (size_t i = 0; i < links_.size(); ++i) links_[i]->Read(now, events);
    }

    void Flush(double now, const WebSocketGateEvents& events) override {
        for (auto& c : links_) c->Write(now);
        // Runs after all the writes, so a link that fails in its own Write is reported in the same
        // pass as those that died while reading or were aborted.
        for (auto& c : links_) {
            if (!c->dead()) continue;
            // A connection that never finished its upgrade was never announced through opened, so
            // its end is not reported either.
            if (c->upgraded()) events.closed(*c);
            // Only empties the slot, since erasing here would invalidate the loop; the empty slots
            // are removed together afterwards.
            c.reset();
        }
        links_.erase(std::remove(links_.begin(), links_.end(), nullptr), links_.end());
    }

private:
    void Accept(double now) {
        // The limit keeps a burst of newcomers from holding up the links already open. The rest
        // wait in the listen backlog for the next Service.
        for (int i = 0; i < kAcceptsPerService; ++i) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const int fd = ::accept(fd_, reinterpret_cast<sockaddr*>(&from), &len);
            if (fd < 0) return;
            // Surplus clients are accepted and closed at once: left in the backlog, they would
            // keep the listener readable and wake poll again and again.
            if (links_.size() >= config_.maxLinks || !NonBlocking(fd)) {
                ::close(fd);
                continue;
            }
            const int one = 1;
            // Turns off Nagle's algorithm, which could hold back small messages while earlier data
            // is unacknowledged.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            char host[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &from.sin_addr, host, sizeof host);
            const std::string address = std::string(host) + ":" + std::to_string(ntohs(from.sin_port)) + " ws";
            links_.push_back(
                std::make_unique<WebSocketConnection>(fd, from.sin_addr.s_addr, address, now, config_, log_));
        }
    }

    int fd_;
    uint16_t port_;
    // Each connection refers to this copy instead of owning one, so it has to outlive links_.
    WebSocketGateConfig config_;
    Log& log_;
    std::vector<std::unique_ptr<WebSocketConnection>> links_;
};
}  // namespace

std::unique_ptr<WebSocketGate> OpenWebSocketGate(const WebSocketGateConfig& config, Log& log, std::string* error) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(config.port);
    if (!Resolve(config.address, at.sin_addr)) {
        if (error) *error = "cannot resolve address " + config.address;
        return nullptr;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    // Lets a restarted server bind its port while old connections on it still sit in TIME_WAIT.
    if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(fd, kListenBacklog) != 0 || !NonBlocking(fd)) {
        if (fd >= 0) ::close(fd);
        if (error) *error = "cannot listen for WebSockets on " + config.address + ":" + std::to_string(config.port);
        return nullptr;
    }
    // With a configured port of 0 the system picks a free one, so the number logged and given by
    // port() is read back from the socket.
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    log.Info("Room server listening for WebSockets on " + config.address + ":" + std::to_string(ntohs(bound.sin_port)));
    return std::make_unique<TcpWebSocketGate>(fd, ntohs(bound.sin_port), config, log);
}

}  // namespace smk
#endif
