#pragma once
// What the server does with a client after one of its messages, and the refusal log line.
#include <string>

#include "rooms/protocol/ProtocolLimits.h"

namespace smk {

class Log;
struct ServerSession;

struct RuleOutcome {
    bool keep = true;
    wire::DisconnectCode code = wire::DisconnectCode::None;
    std::string reason;
    static RuleOutcome Keep() { return {}; }
    static RuleOutcome Drop(wire::DisconnectCode c, std::string why) { return {false, c, std::move(why)}; }
};

// A forbidden but harmless request (a call for the master's rules from another player, a destroy
// of someone else's object) is dropped with a log line; a client gets a few such lines, not a flood.
void LogRefusal(Log& log, ServerSession& s, const std::string& what);

}  // namespace smk
