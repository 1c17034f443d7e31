#pragma once
// A browser's side of the room server's WebSocket door, written out by hand from the protocol: a
// TCP connection, the HTTP upgrade, masked frames out and plain frames in. Blocking with short
// time-outs, so a test reads what came or learns that nothing did.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rooms/protocol/ClientCodec.h"
#include "rooms/protocol/Messages.h"
#include "rooms/protocol/ServerCodec.h"

namespace smk::testing {

class RawWebSocket {
public:
    struct Frame {
        uint8_t opcode = 0;
        std::vector<uint8_t> payload;
        uint16_t closeCode() const { return payload.size() >= 2 ? uint16_t(payload[0] << 8 | payload[1]) : 0; }
    };
    static constexpr uint8_t kBinary = 2, kText = 1, kClose = 8, kPing = 9, kPong = 10;
    static constexpr const char* kSampleKey = "dGhlIHNhbXBsZSBub25jZQ==";

    explicit RawWebSocket(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &at.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
        const int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawWebSocket() { ::close(fd_); }
    RawWebSocket(const RawWebSocket&) = delete;
    RawWebSocket& operator=(const RawWebSocket&) = delete;

    bool connected() const { return connected_; }

    static std::string UpgradeRequest(const std::string& key = kSampleKey, const std::string& version = "13") {
        return "GET /rooms HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
               "Sec-WebSocket-Key: " + key + "\r\nSec-WebSocket-Version: " + version + "\r\n\r\n";
    }

    // Sends the request and returns the HTTP reply's head (empty if none came).
    std::string Handshake(const std::string& request = UpgradeRequest()) {
        SendRaw(request);
        std::string head;
        while (head.find("\r\n\r\n") == std::string::npos) {
            char c = 0;
            if (!ReadExact(reinterpret_cast<uint8_t*>(&c), 1)) break;
            head += c;
        }
        return head;
    }

    void SendRaw(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    void SendFrame(uint8_t opcode, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> f{static_cast<uint8_t>(0x80 | opcode)};
        const size_t n = payload.size();
        if (n < 126) {
            f.push_back(static_cast<uint8_t>(0x80 | n));
        } else if (n <= 0xFFFF) {
            f.insert(f.end(), {0x80 | 126, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
        } else {
            f.push_back(0x80 | 127);
            for (int i = 7; i >= 0; --i) f.push_back(static_cast<uint8_t>(uint64_t(n) >> (8 * i)));
        }
        uint8_t mask[4];
        for (auto& m : mask) m = static_cast<uint8_t>(rng_());
        f.insert(f.end(), mask, mask + 4);
        for (size_t i = 0; i < n; ++i) f.push_back(payload[i] ^ mask[i % 4]);
        ::send(fd_, f.data(), f.size(), MSG_NOSIGNAL);
    }

    // One protocol message, after its channel byte.
    void Send(const wire::ClientMessage& m, uint8_t channel = 0) {
        auto bytes = wire::EncodeClient(m);
        std::vector<uint8_t> payload{channel};
        payload.insert(payload.end(), bytes->begin(), bytes->end());
        SendFrame(kBinary, payload);
    }

    // The next frame, or nothing within `waitMs` (or when the connection ended).
    std::optional<Frame> ReadFrame(int waitMs = 3000) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return std::nullopt;
        uint8_t h[2];
        if (!ReadExact(h, 2)) return std::nullopt;
        Frame f;
        f.opcode = h[0] & 0x0F;
        uint64_t n = h[1] & 0x7F;
        if (n >= 126) {
            uint8_t ext[8];
            const int len = n == 126 ? 2 : 8;
            if (!ReadExact(ext, len)) return std::nullopt;
            n = 0;
            for (int i = 0; i < len; ++i) n = n << 8 | ext[i];
        }
        f.payload.resize(n);
        if (n > 0 && !ReadExact(f.payload.data(), n)) return std::nullopt;
        return f;
    }

    // Reads server messages until one makes `done` true; the close frame, if one came, is kept.
    // `between` runs while waiting (a test pumps its other clients there).
    template <typename Done>
    bool ReadUntil(Done done, int totalMs = 5000, const std::function<void()>& between = {}) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(totalMs);
        while (std::chrono::steady_clock::now() < until) {
            if (between) between();
            auto f = ReadFrame(between ? 5 : 50);
            if (!f) {
                if (closed_) return false;
                continue;
            }
            if (f->opcode == kClose) {
                closeCode_ = f->closeCode();
                closed_ = true;
                return false;
            }
            if (f->opcode != kBinary || f->payload.empty()) continue;
            channels_.push_back(f->payload[0]);
            auto m = wire::DecodeServer(std::span<const uint8_t>(f->payload).subspan(1));
            if (m && done(*m)) return true;
        }
        return false;
    }

    // Reads until the server closes; the close code it gave (0 if it sent no close frame).
    std::optional<uint16_t> WaitForClose(int totalMs = 5000) {
        ReadUntil([](const wire::ServerMessage&) { return false; }, totalMs);
        return closed_ ? std::optional<uint16_t>(closeCode_) : std::nullopt;
    }
    // True once the server has closed the TCP connection itself.
    bool PeerHungUp(int waitMs = 3000) {
        pollfd p{fd_, POLLIN, 0};
        uint8_t b;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < until) {
            if (::poll(&p, 1, 50) > 0 && ::recv(fd_, &b, 1, 0) <= 0) return true;
        }
        return false;
    }
    const std::vector<uint8_t>& channels() const { return channels_; }

private:
    bool ReadExact(uint8_t* out, size_t n) {
        size_t got = 0;
        while (got < n) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 3000) <= 0) return false;
            const ssize_t r = ::recv(fd_, out + got, n - got, 0);
            if (r <= 0) {
                closed_ = true;
                return false;
            }
            got += static_cast<size_t>(r);
        }
        return true;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    uint16_t closeCode_ = 0;
    std::vector<uint8_t> channels_;
    std::mt19937 rng_{12345};
};

}  // namespace smk::testing
