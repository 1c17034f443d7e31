/* The browser build's ENet: a page has no UDP sockets, so every host fails to open and every call
 * on one does nothing. The room code built on ENet links and reports "cannot open" as it would on
 * a machine without a network, instead of failing in ways a page cannot show. */
#include <enet/enet.h>
#include <stdlib.h>

int enet_initialize(void) { return 0; }
void enet_deinitialize(void) {}

int enet_address_set_host_ip(ENetAddress* address, const char* hostName) {
    (void)address; (void)hostName;
    return -1;
}
int enet_address_set_host(ENetAddress* address, const char* hostName) {
    (void)address; (void)hostName;
    return -1;
}
int enet_address_get_host_ip(const ENetAddress* address, char* hostName, size_t nameLength) {
    (void)address;
    if (nameLength > 0) hostName[0] = '\0';
    return -1;
}

ENetHost* enet_host_create(const ENetAddress* a, size_t peers, size_t channels, enet_uint32 in, enet_uint32 out) {
    (void)a; (void)peers; (void)channels; (void)in; (void)out;
    return NULL;
}
void enet_host_destroy(ENetHost* host) { (void)host; }
void enet_host_flush(ENetHost* host) { (void)host; }
int enet_host_service(ENetHost* host, ENetEvent* event, enet_uint32 timeout) {
    (void)host; (void)event; (void)timeout;
    return -1;
}
int enet_host_check_events(ENetHost* host, ENetEvent* event) {
    (void)host; (void)event;
    return -1;
}
ENetPeer* enet_host_connect(ENetHost* host, const ENetAddress* address, size_t channels, enet_uint32 data) {
    (void)host; (void)address; (void)channels; (void)data;
    return NULL;
}

ENetPacket* enet_packet_create(const void* data, size_t length, enet_uint32 flags) {
    (void)data; (void)length; (void)flags;
    return NULL;
}
void enet_packet_destroy(ENetPacket* packet) { (void)packet; }

int enet_peer_send(ENetPeer* peer, enet_uint8 channel, ENetPacket* packet) {
    (void)peer; (void)channel; (void)packet;
    return -1;
}
void enet_peer_disconnect(ENetPeer* peer, enet_uint32 data) { (void)peer; (void)data; }
void enet_peer_disconnect_now(ENetPeer* peer, enet_uint32 data) { (void)peer; (void)data; }
void enet_peer_reset(ENetPeer* peer) { (void)peer; }
void enet_peer_timeout(ENetPeer* peer, enet_uint32 limit, enet_uint32 minimum, enet_uint32 maximum) {
    (void)peer; (void)limit; (void)minimum; (void)maximum;
}

int enet_socket_get_address(ENetSocket socket, ENetAddress* address) {
    (void)socket; (void)address;
    return -1;
}
int enet_socket_set_option(ENetSocket socket, ENetSocketOption option, int value) {
    (void)socket; (void)option; (void)value;
    return -1;
}
int enet_socket_wait(ENetSocket socket, enet_uint32* condition, enet_uint32 timeout) {
    (void)socket; (void)condition; (void)timeout;
    return -1;
}
