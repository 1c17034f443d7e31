// The room server under the lobby's load: 1,000 real room clients on loopback enter the lobby,
// read the room list, create rooms of their own or join one from the list, stay a few seconds,
// leave and go back to the lobby, over and over for SMK_LOBBY_SOAK_SECONDS (default 60). The
// server runs in a child process so its memory is read alone. Passes when no client is ever
// disconnected, no request is refused for anything but the races a busy lobby has (a room filled
// or emptied between the list and the request, entering too often), the server exits cleanly,
// and its memory after the first 20 s stays within 10 % of the first 20 s. See docs/performance.md.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "rooms/client/EnetRoomClient.h"
#include "rooms/server/RoomServer.h"

namespace smk::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClients = 1000;
// Each worker drives 250 of the 1,000 clients.
constexpr int kThreads = 4;
constexpr int kRoomSize = 6;
constexpr double kWarmSeconds = 20.0;
constexpr double kMinStay = 1.0;
constexpr double kMaxStay = 5.0;
// Share of turns in which a bot makes its own room even though others are open.
constexpr double kCreateShare = 0.3;
constexpr double kRetryAfter = 1.0;
constexpr double kGrowthLimitPct = 10.0;

// Missing, unreadable, zero or negative values all end up as 60, because atof gives 0 for text it
// can't read.
double SoakSeconds() {
    const char* env = std::getenv("SMK_LOBBY_SOAK_SECONDS");
    const double s = env ? std::atof(env) : 60.0;
    return s > 0 ? s : 60.0;
}

// Finds the line that starts with "VmRSS:" and reads the number after it; atol skips the padding
// and stops at the unit, so "VmRSS:   51200 kB" gives 51200. Returns 0 when there is no such line.
long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The child: a room server that prints "port N" once, then "stats clients rooms rss" every
// second, until SIGTERM.
[[noreturn]] void ServeInChild(int out) {
    // SIGTERM is blocked so that it stays pending instead of killing the process; the loop below
    // collects it and can then shut the server down in order.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    Log log;
    log.ClearSinks();
    log.SetKeepLines(false);
    RoomServerConfig config;
    // Port 0 lets the system pick a free one, which is why the real port has to be printed for the
    // parent.
    config.port = 0;
    config.maxClients = kClients + 64;
    config.maxConnectionsPerAddress = 0;  // every simulated player is on loopback
    RoomServer server(config, log);
    if (!server.Start()) _exit(3);
    dprintf(out, "port %u\n", server.port());
    auto next = Clock::now();
    timespec zero{};
    // With a zero timeout this only polls: it gives -1 while no SIGTERM is pending, and the
    // signal's number ends the loop.
    while (sigtimedwait(&signals, nullptr, &zero) < 0) {
        server.ServiceOnce(5);
        if (Clock::now() < next) continue;
        // Counted on from the last due time, not from now, so a late pass doesn't shift the later
        // samples.
        next += std::chrono::seconds(1);
        const auto s = server.Stats();
        dprintf(out, "stats %zu %zu %ld\n", s.clients, s.rooms, ResidentKb());
    }
    server.Shutdown();
    // _exit skips the exit handlers and stdio buffers inherited from the parent across the fork.
    _exit(0);
}

// Shared by the bots of all worker threads, hence atomic.
struct Totals {
    std::atomic<long> lists{0}, creates{0}, joins{0}, leaves{0}, raced{0}, refused{0}, dropped{0};
};

// One player going round the lobby: list, then create or join, stay, leave, list again.
class LobbyBot {
public:
    // Seeding with the id gives each bot its own sequence of draws. The handlers capture this, so
    // a bot must stay at one address, which is why RunBots keeps them behind unique_ptr.
    LobbyBot(uint16_t port, int id, Totals& totals) : id_(id), rng_(static_cast<unsigned>(id)), totals_(totals) {
        client_ = std::make_unique<EnetRoomClient>(RoomConnectSettings{"127.0.0.1", port, "lobby" + std::to_string(id)});
        client_->connected.Subscribe([this] { client_->JoinLobby(); });
        client_->roomListUpdated.Subscribe([this](const std::vector<RoomInfo>&) {
            if (!listed_) ++totals_.lists;
            listed_ = true;
        });
        // A bot that joins at 12.0 s and draws 3.5 leaves on the first tick at or after 15.5 s.
        client_->joinedRoom.Subscribe([this](const RoomInfo&) { leaveAt_ = now_ + Uniform(kMinStay, kMaxStay); });
        // Clearing the flag makes the bot wait for a new list before its next request, and lets
        // that list be counted once.
        client_->leftRoom.Subscribe([this] {
            ++totals_.leaves;
            listed_ = false;
            client_->JoinLobby();
        });
        client_->joinFailed.Subscribe([this](const JoinFailure& f) { Failed(f); });
        // The bot's own Stop is not counted as a drop.
        client_->disconnected.Subscribe([this](DisconnectCause c) {
            if (c != DisconnectCause::ClientRequest) ++totals_.dropped;
        });
        client_->ConnectUsingSettings();
    }

    void Tick(double now) {
        // Set before Pump, so handlers that run inside it reckon from this tick's time.
        now_ = now;
        client_->Pump();
        if (client_->InRoom()) {
            if (now >= leaveAt_) client_->LeaveRoom();
            return;
        }
        if (listed_ && client_->InLobby() && now >= nextTry_) Enter();
    }
    void Stop() { client_->Disconnect(); }

private:
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }

    void Enter() {
        // Holds back further requests for a second, or Tick would send another every few
        // milliseconds; a failure replaces this time with its own.
        nextTry_ = now_ + kRetryAfter;  // until the answer comes
        const auto& rooms = client_->RoomList();
        std::vector<const RoomInfo*> open;
        for (const RoomInfo& r : rooms)
            if (r.isOpen && r.playerCount < r.maxPlayers) open.push_back(&r);
        // An empty list forces a creation; otherwise about three turns in ten create.
        if (open.empty() || Uniform(0, 1) < kCreateShare) {
            ++totals_.creates;
            // The id and the running count keep names distinct between bots and rounds: bot 7's
            // third room is "Room 7-3/Elite".
            client_->JoinOrCreateRoom("Room " + std::to_string(id_) + "-" + std::to_string(++made_) + "/Elite",
                                      RoomOptions{true, true, kRoomSize});
            return;
        }
        ++totals_.joins;
        client_->JoinRoom(open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng_)]->name);
    }
    void Failed(const JoinFailure& f) {
        // These reasons can arise from a list that has gone stale or from asking too often; any
        // other counts as refused and fails the run.
        const bool race = f.reason == JoinFailReason::RoomFull || f.reason == JoinFailReason::RoomNotFound ||
                          f.reason == JoinFailReason::RoomClosed || f.reason == JoinFailReason::TooSoon;
        ++(race ? totals_.raced : totals_.refused);
        // The random wait spreads out the retries of bots that failed together.
        nextTry_ = now_ + Uniform(0.1, kRetryAfter);
    }

    int id_;
    std::mt19937 rng_;
    Totals& totals_;
    std::unique_ptr<EnetRoomClient> client_;
    bool listed_ = false;
    int made_ = 0;
    // Seconds since RunBots started, the same clock as the tick's argument.
    double now_ = 0, leaveAt_ = 0, nextTry_ = 0;
};

// One stats line from the child, stamped with the parent's time of reading, not the child's time
// of writing.
struct Sample {
    double at;
    size_t clients, rooms;
    long rssKb;
};

// False at end of file, and also when a non-blocking pipe has nothing to read yet.
bool ReadLine(FILE* in, std::string& line) {
    char buf[256];
    if (!std::fgets(buf, sizeof buf, in)) return false;
    line = buf;
    return true;
}

struct ServerChild {
    pid_t pid = -1;
    FILE* in = nullptr;
    unsigned port = 0;

    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        // Forked before RunBots starts its threads, since only the calling thread lives on in the
        // child.
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            ServeInChild(fds[1]);
        }
        // With the parent's copy of the write end closed, a child that dies early gives end of
        // file here instead of an endless wait.
        close(fds[1]);
        in = fdopen(fds[0], "r");
        std::string line;
        if (!ReadLine(in, line) || std::sscanf(line.c_str(), "port %u", &port) != 1) return false;
        // Only now made non-blocking: the port line had to be waited for, while Read must return
        // as soon as the pipe is drained.
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        return true;
    }
    void Read(std::vector<Sample>& samples, double now) {
        std::string line;
        while (ReadLine(in, line)) {
            Sample s{now, 0, 0, 0};
            if (std::sscanf(line.c_str(), "stats %zu %zu %ld", &s.clients, &s.rooms, &s.rssKb) == 3) samples.push_back(s);
        }
        // An empty pipe leaves the stream's error flag set; clearing it readies the stream for the
        // next poll.
        clearerr(in);
    }
    bool Stop() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        fclose(in);
        // Death by a signal or a non-zero exit code both count as unclean.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

std::vector<Sample> RunBots(ServerChild& server, Totals& totals, double total) {
    std::atomic<bool> stop{false};
    const auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::unique_ptr<LobbyBot>> bots;
            // Ids are dealt out in strides: thread 1 takes 1, 5, 9 and so on. Each bot is created,
            // ticked and destroyed on its own thread.
            for (int i = t; i < kClients; i += kThreads)
                bots.push_back(std::make_unique<LobbyBot>(static_cast<uint16_t>(server.port), i, totals));
            while (!stop) {
                const double now = seconds();
                for (auto& b : bots) b->Tick(now);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            for (auto& b : bots) b->Stop();
        });
    }
    std::vector<Sample> samples;
    while (seconds() < total) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.Read(samples, seconds());
    }
    stop = true;
    // The workers hold references to this function's locals, so they must finish before it
    // returns.
    for (auto& t : threads) t.join();
    return samples;
}

void BM_LobbySoak(benchmark::State& state) {
    for (auto _ : state) {
        ServerChild server;
        if (!server.Start()) return state.SkipWithError("the server child did not start");
        Totals totals;
        const double total = SoakSeconds();
        const auto samples = RunBots(server, totals, total);
        // Stopped only after every bot has disconnected, so the shutdown can't show up as dropped
        // clients.
        const bool clean = server.Stop();
        long warm = 0, after = 0;
        size_t clients = 0, rooms = 0;
        // Compares the peak of the warm-up with the peak of the rest, not single readings.
        for (const Sample& s : samples) {
            (s.at <= kWarmSeconds ? warm : after) = std::max(s.at <= kWarmSeconds ? warm : after, s.rssKb);
            clients = std::max(clients, s.clients);
            rooms = std::max(rooms, s.rooms);
        }
        // Samples come about once a second, so this prints roughly every tenth second.
        for (size_t i = 0; i < samples.size(); i += 10)
            std::fprintf(stderr, "t=%4.0fs clients=%zu rooms=%zu rss=%ld kB\n", samples[i].at, samples[i].clients,
                         samples[i].rooms, samples[i].rssKb);
        // Peaks of 50,000 and then 54,000 kB give 8 % and pass; 56,000 gives 12 % and fails. A
        // smaller later peak gives a negative figure, which passes.
        const double growth = warm ? 100.0 * (static_cast<double>(after) - static_cast<double>(warm)) / static_cast<double>(warm) : 0;
        state.counters["clients_max"] = static_cast<double>(clients);
        state.counters["rooms_max"] = static_cast<double>(rooms);
        state.counters["lists"] = static_cast<double>(totals.lists.load());
        state.counters["creates"] = static_cast<double>(totals.creates.load());
        state.counters["joins"] = static_cast<double>(totals.joins.load());
        state.counters["leaves"] = static_cast<double>(totals.leaves.load());
        state.counters["raced"] = static_cast<double>(totals.raced.load());
        state.counters["refused"] = static_cast<double>(totals.refused.load());
        state.counters["dropped"] = static_cast<double>(totals.dropped.load());
        state.counters["rss_first_kb"] = static_cast<double>(warm);
        state.counters["rss_after_kb"] = static_cast<double>(after);
        state.counters["rss_growth_pct"] = growth;
        if (!clean) state.SkipWithError("the server process did not exit cleanly");
        else if (totals.dropped > 0 || totals.refused > 0) state.SkipWithError("clients were dropped or refused");
        else if (growth > kGrowthLimitPct) state.SkipWithError("the server's memory kept growing");
    }
}
// One iteration is a whole soak. Real time is used because the work happens in other threads and
// the child, while this thread mostly sleeps.
BENCHMARK(BM_LobbySoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace smk::bench
