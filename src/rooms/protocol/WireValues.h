#pragma once
// Field groups that several room messages share: room options and records, view ids and actor
// numbers, remote-call parameters, object states and networked objects.
#include <vector>

#include "rooms/protocol/Messages.h"
#include "rooms/protocol/WireReader.h"
#include "rooms/protocol/WireWriter.h"

namespace smk::wire {

void WriteViewId(WireWriter& w, int viewId);
int ReadViewId(WireReader& r);  // 1 .. INT32_MAX
void WriteActor(WireWriter& w, int actor);
int ReadActor(WireReader& r);  // 1 .. kMaxActorNumber

// The open and visible flags and the maximum players (2 bytes).
void WriteLimits(WireWriter& w, bool open, bool visible, int maxPlayers);
void ReadLimits(WireReader& r, bool& open, bool& visible, int& maxPlayers);
// Everything a room is created with.
void WriteOptions(WireWriter& w, const RoomOptions& o);
RoomOptions ReadOptions(WireReader& r);
// User ids of friends a room holds seats for.
void WriteUsers(WireWriter& w, const std::vector<std::string>& users);
std::vector<std::string> ReadUsers(WireReader& r);
void WriteToken(WireWriter& w, const Token& t);
Token ReadToken(WireReader& r);

void WriteRoomRecord(WireWriter& w, const RoomInfo& room);
RoomInfo ReadRoomRecord(WireReader& r);
inline constexpr size_t kRoomRecordMinBytes = 6;

// Keys in ascending byte order, each once: one set has one encoding.
void WriteProperties(WireWriter& w, const Properties& props, size_t cap);
Properties ReadProperties(WireReader& r, size_t cap);

void WritePlayer(WireWriter& w, const PlayerRecord& p);
PlayerRecord ReadPlayer(WireReader& r);
inline constexpr size_t kPlayerRecordMinBytes = 7;

void WriteParams(WireWriter& w, const std::vector<RpcValue>& params);
std::vector<RpcValue> ReadParams(WireReader& r);

void WriteState(WireWriter& w, const State& s);
State ReadState(WireReader& r);

void WriteObject(WireWriter& w, const Instantiate& o);
Instantiate ReadObject(WireReader& r);

}  // namespace smk::wire
