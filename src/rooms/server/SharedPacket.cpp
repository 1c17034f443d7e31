#include "rooms/server/SharedPacket.h"

#include <enet/enet.h>

#include <utility>

namespace smk {

// ENet frees a packet when the last peer is done with it (its count falls to 0); the count we
// hold keeps it alive for later peers until we let go.
SharedPacket::SharedPacket(std::span<const uint8_t> bytes)
    : packet_(enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE)) {
    if (packet_) ++packet_->referenceCount;
}

SharedPacket::~SharedPacket() { Release(); }

SharedPacket::SharedPacket(SharedPacket&& other) noexcept : packet_(std::exchange(other.packet_, nullptr)) {}

SharedPacket& SharedPacket::operator=(SharedPacket&& other) noexcept {
    if (this != &other) {
        Release();
        packet_ = std::exchange(other.packet_, nullptr);
    }
    return *this;
}

size_t SharedPacket::size() const { return packet_ ? packet_->dataLength : 0; }

void SharedPacket::Release() {
    if (!packet_) return;
    if (--packet_->referenceCount == 0) enet_packet_destroy(packet_);
    packet_ = nullptr;
}

}  // namespace smk
