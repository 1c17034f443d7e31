#pragma once
// One reliable ENet packet that the server keeps (a buffered call, an object's creation) and hands
// to any number of peers: every send shares the same bytes, so replaying a room's log to a joining
// player costs ENet's small per-send records, not another copy of the log.
#include <cstddef>
#include <cstdint>
#include <span>

typedef struct _ENetPacket ENetPacket;

namespace smk {

class SharedPacket {
public:
    SharedPacket() = default;
    explicit SharedPacket(std::span<const uint8_t> bytes);
    ~SharedPacket();
    SharedPacket(SharedPacket&& other) noexcept;
    SharedPacket& operator=(SharedPacket&& other) noexcept;
    SharedPacket(const SharedPacket&) = delete;
    SharedPacket& operator=(const SharedPacket&) = delete;

    ENetPacket* get() const { return packet_; }
    size_t size() const;
    explicit operator bool() const { return packet_ != nullptr; }

private:
    void Release();
    ENetPacket* packet_ = nullptr;
};

}  // namespace smk
