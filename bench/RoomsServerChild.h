#pragma once
// A room server in a child process for the soak runs, so that its memory can be read alone: it
// prints "port N" once, then "stats clients rooms buffered objects rss" every second, until SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "rooms/server/RoomServer.h"

namespace smk::bench {

inline long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The child: a room server that prints "port N" once, then "stats clients rooms buffered objects rss"
// every second, until SIGTERM.
[[noreturn]] inline void ServeInChild(int out, size_t maxClients) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    Log log;
    log.ClearSinks();
    log.SetKeepLines(false);
    RoomServerConfig config;
    config.port = 0;
    config.maxClients = maxClients;
    config.maxConnectionsPerAddress = 0;  // every simulated player is on loopback
    RoomServer server(config, log);
    if (!server.Start()) _exit(3);
    dprintf(out, "port %u\n", server.port());
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    timespec zero{};
    while (sigtimedwait(&signals, nullptr, &zero) < 0) {
        server.ServiceOnce(5);
        if (Clock::now() < next) continue;
        next += std::chrono::seconds(1);
        const auto s = server.Stats();
        dprintf(out, "stats %zu %zu %zu %zu %ld\n", s.clients, s.rooms, s.buffered, s.objects, ResidentKb());
    }
    server.Shutdown();
    _exit(0);
}

struct Sample {
    double at;
    size_t clients, rooms, buffered, objects;
    long rssKb;
};

inline bool ReadLine(FILE* in, std::string& line) {
    char buf[256];
    if (!std::fgets(buf, sizeof buf, in)) return false;
    line = buf;
    return true;
}

// The server child and the pipe its stats come through.
struct ServerChild {
    pid_t pid = -1;
    FILE* in = nullptr;
    unsigned port = 0;

    bool Start(size_t maxClients) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            ServeInChild(fds[1], maxClients);
        }
        close(fds[1]);
        in = fdopen(fds[0], "r");
        std::string line;
        if (!ReadLine(in, line) || std::sscanf(line.c_str(), "port %u", &port) != 1) return false;
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        return true;
    }
    void Read(std::vector<Sample>& samples, double now) {
        std::string line;
        while (ReadLine(in, line)) {
            Sample s{now, 0, 0, 0, 0, 0};
            if (std::sscanf(line.c_str(), "stats %zu %zu %zu %zu %ld", &s.clients, &s.rooms, &s.buffered, &s.objects,
                            &s.rssKb) == 5)
                samples.push_back(s);
        }
        clearerr(in);
    }
    // True when the server shut down cleanly on SIGTERM.
    bool Stop() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        fclose(in);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

}  // namespace smk::bench
