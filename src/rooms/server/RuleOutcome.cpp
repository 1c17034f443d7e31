/*
 * Logs a client's refused requests as warnings, counting them in its session, and goes silent for
 * that client after the fifth.
 */
#include "rooms/server/RuleOutcome.h"

#include "engine/core/Log.h"
#include "rooms/server/ServerSession.h"

namespace smk {

namespace {
constexpr int kRefusalLinesPerClient = 5;
}

void LogRefusal(Log& log, ServerSession& s, const std::string& what) {
    if (s.refusalsLogged >= kRefusalLinesPerClient) return;
    ++s.refusalsLogged;
    log.Warning("Room server: refused from client #" + std::to_string(s.id) + ": " + what);
}

}  // namespace smk
