// smokeline-rooms: the standalone room server.
//   smokeline-rooms [--address ADDRESS] [--port PORT] [--websocket-port PORT] [--settings FILE] [--max-clients N]
// The address and port come from the settings file's "roomServer" section unless given as flags.
// SIGTERM or SIGINT shuts the server down cleanly: every client is told, then the socket closes.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "rooms/RoomSettingsFile.h"
#include "rooms/server/RoomServer.h"

namespace {

// Runs the room server as a single loop on the main thread until a signal asks it to stop. Parse
// merges defaults, settings file and flags into one configuration, and main serves with it,
// logging a status line every minute. A second thread waits for the signal and sets an atomic
// flag, the only thing it shares with the loop, which looks at the flag between service calls.
constexpr const char* kUsage =
    "usage: smokeline-rooms [--address ADDRESS] [--port PORT] [--websocket-port PORT] [--settings FILE]\n"
    "                       [--max-clients N]\n"
    "  --address ADDRESS      address to listen on (default 0.0.0.0: every interface)\n"
    "  --port PORT            UDP port (default from the settings, else 27415)\n"
    "  --websocket-port PORT  also take browsers on this TCP port (WebSocket; default: none)\n"
    "  --settings FILE        settings file with a \"roomServer\" section\n"
    "  --max-clients N        connections held at once (at most 4095)\n";
constexpr uint32_t kServiceWaitMs = 1;
constexpr std::chrono::seconds kStatusEvery{60};
// The usage text and the error message in Parse spell this number out, so all three must change
// together.
constexpr long long kMaxClients = 4095;

struct Options {
    smk::RoomServerConfig config;
    std::string error;
    bool help = false;
};

// Accepts a number only if the whole text is used and it lies within lo and hi, both included. For
// "80x" stoll stops after 2 of 3 characters, so it is refused; text without digits or too large a
// number makes stoll throw, which ends the same way.
std::optional<long long> Whole(const std::string& s, long long lo, long long hi) {
    try {
        size_t used = 0;
        const long long v = std::stoll(s, &used);
        if (used != s.size() || v < lo || v > hi) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Address and port flags are held back until the settings file has been read, so they win wherever
// they stand: "--port 5000 --settings f" and the reverse order both give 5000. Parsing goes on
// after an error, and a later error replaces the earlier text.
Options Parse(const std::vector<std::string>& args) {
    Options o;
    o.config.address = "0.0.0.0";
    std::optional<std::string> address;
    std::optional<long long> port;
    std::string settings;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--address" && hasValue) {
            address = args[++i];
        } else if (a == "--port" && hasValue) {
            // The condition tests whether the optional holds a value, not the number itself, so
            // port 0 is accepted.
            if (!(port = Whole(args[++i], 0, 65535))) o.error = "the port is a number from 0 to 65535";
        } else if (a == "--websocket-port" && hasValue) {
            auto n = Whole(args[++i], 0, 65535);
            if (!n) o.error = "the WebSocket port is a number from 0 to 65535";
            else o.config.websocketPort = static_cast<int>(*n);
        } else if (a == "--settings" && hasValue) {
            settings = args[++i];
        } else if (a == "--max-clients" && hasValue) {
            auto n = Whole(args[++i], 1, kMaxClients);
            if (!n) o.error = "--max-clients is a number from 1 to 4095";
            else o.config.maxClients = static_cast<size_t>(*n);
        } else {
            o.error = "not understood: " + a;
        }
    }
    if (!settings.empty()) {
        smk::RoomConnectSettings fromFile{o.config.address, o.config.port};
        std::string error;
        if (!smk::ReadRoomSettings(settings, fromFile, &error)) o.error = error;
        o.config.address = fromFile.address;
        o.config.port = fromFile.port;
    }
    if (address) o.config.address = *address;
    // The range check in Whole makes this narrowing lossless.
    if (port) o.config.port = static_cast<uint16_t>(*port);
    return o;
}

void LogStatus(smk::Log& log, const smk::RoomServer& server) {
    const auto s = server.Stats();
    log.Info("Room server: " + std::to_string(s.clients) + " clients, " + std::to_string(s.rooms) + " rooms, " +
             std::to_string(s.buffered) + " buffered events");
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "smokeline-rooms: %s\n%s", options.error.c_str(), kUsage);
        return 2;
    }
    // The signals are taken by a thread of their own, so the server's loop is never interrupted
    // halfway through a message.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Must come before any thread is started, because new threads inherit the mask. A thread with
    // these signals unblocked could receive one, and its default action would end the process
    // without the shutdown below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::atomic<bool> stop{false};
    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        stop = true;
    });

    smk::Log log;
    log.SetKeepLines(false);
    smk::RoomServer server(options.config, log);
    std::string error;
    if (!server.Start(&error)) {
        log.Error("Room server: " + error);
        // The waiter is still due to sit in sigwait, and destroying a joinable thread would
        // terminate the program. Sending it the signal it waits for lets it return and be joined.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        return 1;
    }
    auto nextStatus = std::chrono::steady_clock::now() + kStatusEvery;
    while (!stop) {
        server.ServiceOnce(kServiceWaitMs);
        if (std::chrono::steady_clock::now() >= nextStatus) {
            // Stepping from the planned time instead of from now keeps a late line from delaying
            // all those after it.
            nextStatus += kStatusEvery;
            LogStatus(log, server);
        }
    }
    log.Info("Room server: shutting down");
    server.Shutdown();
    // This does not block for long: stop is set as the waiter's last act.
    waiter.join();
    return 0;
}
