// The room server under the lobby's load: SMK_SOAK_CLIENTS (default 1,000) real room clients on
// loopback, each round and round: into the lobby, wait for the list, create a room or join one
// from the list, stay a few seconds, leave, back to the lobby; a few drop their connection and
// come back. For SMK_SOAK_SECONDS (default 60). The server runs in a child process so that its
// memory can be read alone. Passes when no client is ever disconnected by the server or loses
// its connection, the server exits cleanly, and its memory after the first third of the run stays
// within 10 % of the first third's. See docs/performance.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RoomsServerChild.h"
#include "rooms/client/EnetRoomClient.h"

namespace smk::bench {
namespace {

using Clock = std::chrono::steady_clock;
// Each client is driven by one of these threads for the whole run, so a LobbyBot needs no lock;
// only Totals is shared.
constexpr int kThreads = 8;
constexpr int kRoomSize = 8;
constexpr double kCreateShare = 0.25;  // of the joins: a new room rather than one from the list
constexpr double kDropShare = 0.05;    // of the leaves: the connection dropped, then a new one
constexpr double kMinStay = 1.0, kMaxStay = 5.0;
constexpr double kMinBrowse = 0.2, kMaxBrowse = 1.5;
constexpr double kRetryAfter = 0.5;
constexpr double kStartSpread = 5.0;  // the clients arrive over the first seconds

// atof gives 0 for text that is no number, so "abc", "0" and "-5" all end in the fallback, as does
// an unset variable.
double EnvNumber(const char* name, double fallback) {
    const char* env = std::getenv(name);
    const double v = env ? std::atof(env) : fallback;
    return v > 0 ? v : fallback;
}

// Written by all bot threads at once, hence the atomics. The benchmark reads them only after
// RunBots has joined those threads, so the figures are final.
struct Totals {
    std::atomic<long> lists{0}, creates{0}, joins{0}, leaves{0}, drops{0};
    std::atomic<long> refusedFull{0}, refusedGone{0}, refusedSoon{0}, refusedOther{0};
    std::atomic<long> errors{0};  // disconnected by the server or the connection lost
};

// A small state machine with one timer, wakeAt_. Without a client it is the time to connect, in
// the lobby the earliest time to enter a room, in a room the time to leave. Tick takes the step
// that is due; the event handlers set the next time.
class LobbyBot {
public:
    // Seeding with the id gives each client its own series of random choices, the same in each
    // run; the timing of the answers still varies.
    LobbyBot(uint16_t port, int id, Totals& totals) : port_(port), id_(id), rng_(id), totals_(totals) {}

    void Tick(double now) {
        // Stored before anything else because the event handlers get no time of their own and
        // WakeIn counts from now_.
        now_ = now;
        if (!client_) {
            if (now >= wakeAt_) Begin();
            return;
        }
        client_->Pump();
        if (!client_) return;
        if (now < wakeAt_) return;
        if (client_->InRoom()) return Leave();
        // The browsing time alone is not enough. If it ends at 0.9 s and the list comes at 1.2 s,
        // the client enters on the first tick after the list.
        if (client_->InLobby() && listed_) Enter();
    }
    // stopping_ has to be set before Disconnect, so that the end of the run is not counted as a
    // lost connection.
    void Stop() {
        stopping_ = true;
        if (client_) client_->Disconnect();
    }
    void StartAt(double at) { wakeAt_ = at; }

private:
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    void WakeIn(double a, double b) { wakeAt_ = now_ + Uniform(a, b); }

    // The handlers capture this, so a bot must not move while its client lives; RunBots keeps each
    // one behind a unique_ptr for that. They are subscribed before ConnectUsingSettings so that no
    // event is missed.
    void Begin() {
        client_ = std::make_unique<EnetRoomClient>(RoomConnectSettings{"127.0.0.1", port_, "lobby" + std::to_string(id_)});
        client_->connected.Subscribe([this] { client_->JoinLobby(); });
        client_->roomListUpdated.Subscribe([this](const std::vector<RoomInfo>&) {
            // Counts the first list of each lobby visit; later updates of the same visit are left
            // out.
            if (!listed_) ++totals_.lists;
            listed_ = true;
        });
        // Clearing listed_ makes Enter wait for a list that arrives after this event instead of
        // using the last visit's. WakeIn also ends the long wait set by Leave.
        client_->joinedLobby.Subscribe([this] {
            listed_ = false;
            WakeIn(kMinBrowse, kMaxBrowse);
        });
        client_->joinedRoom.Subscribe([this](const RoomInfo&) { WakeIn(kMinStay, kMaxStay); });
        client_->leftRoom.Subscribe([this] {
            if (client_ && client_->IsConnected()) client_->JoinLobby();
        });
        client_->joinFailed.Subscribe([this](const JoinFailure& f) { Refused(f.reason); });
        // A disconnect the client asked for is no error. Any other cause before Stop is, and a
        // single one fails the benchmark.
        client_->disconnected.Subscribe([this](DisconnectCause c) {
            if (!stopping_ && c != DisconnectCause::ClientRequest) {
                ++totals_.errors;
                std::fprintf(stderr, "client %d: %s\n", id_, ToText(c));
            }
        });
        client_->ConnectUsingSettings();
    }
    // A refusal is part of the load, not an error: the list may be out of date by the time the
    // request is handled. The new wake time, 0.5 to 1 s ahead, replaces the hour set by Enter, and
    // listed_ stays true, so the retry does not wait for another list.
    void Refused(JoinFailReason reason) {
        switch (reason) {
            case JoinFailReason::RoomFull: ++totals_.refusedFull; break;
            case JoinFailReason::RoomNotFound: ++totals_.refusedGone; break;
            case JoinFailReason::TooSoon: ++totals_.refusedSoon; break;
            default: ++totals_.refusedOther; break;
        }
        WakeIn(kRetryAfter, 2 * kRetryAfter);
    }
    void Enter() {
        std::vector<const RoomInfo*> open;
        for (const auto& r : client_->RoomList())
            if (r.isOpen && r.playerCount > 0 && r.playerCount < r.maxPlayers) open.push_back(&r);
        // Without this, Tick would call Enter again every 2 ms while the request is under way. It
        // is set before the request so that it cannot overwrite the time set by joinedRoom or
        // Refused.
        wakeAt_ = now_ + 3600;  // until the answer comes
        // With no open room the client always creates one, which is how the first rooms appear;
        // the share of creates is therefore above a quarter whenever the list has been empty.
        if (open.empty() || Uniform(0, 1) < kCreateShare) {
            ++totals_.creates;
            // The counter keeps names unique: the third room of client 17 is "lobby-17-3".
            client_->CreateRoom("lobby-" + std::to_string(id_) + "-" + std::to_string(++made_),
                                RoomOptions{true, true, kRoomSize});
            return;
        }
        ++totals_.joins;
        // Both bounds are inclusive, hence the minus one. The list cannot be empty here, otherwise
        // size() - 1 would wrap around.
        const size_t pick = std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng_);
        client_->JoinRoom(open[pick]->name);
    }
    void Leave() {
        // Drops are counted here too, so leaves includes them.
        ++totals_.leaves;
        if (Uniform(0, 1) < kDropShare) {
            // A game that lost its connection: gone without a word, and back a moment later.
            ++totals_.drops;
            client_->Disconnect();
            // An empty client_ sends Tick back to Begin once the wake time has passed, with a
            // wholly new connection.
            client_.reset();
            WakeIn(kMinBrowse, kMaxBrowse);
            return;
        }
        client_->LeaveRoom();
        // Keeps Tick from leaving a second time while the answer is pending; leftRoom asks for the
        // lobby and joinedLobby then sets the real time.
        wakeAt_ = now_ + 3600;
    }

    uint16_t port_;
    int id_;
    std::mt19937 rng_;
    Totals& totals_;
    std::unique_ptr<EnetRoomClient> client_;
    bool listed_ = false;
    bool stopping_ = false;
    int made_ = 0;
    double wakeAt_ = 0, now_ = 0;
};

// Bots run on their own threads while the calling thread collects the child's samples. It returns
// only after the threads have ended.
std::vector<Sample> RunBots(ServerChild& server, Totals& totals, int clients, double total) {
    std::atomic<bool> stop{false};
    const auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::unique_ptr<LobbyBot>> bots;
            // Deals the clients out in turn: with 1,000 clients, thread 3 drives 3, 11, 19 and so
            // on up to 995, 125 in all.
            for (int i = t; i < clients; i += kThreads) {
                bots.push_back(std::make_unique<LobbyBot>(static_cast<uint16_t>(server.port), i, totals));
                // Client 500 of 1,000 starts at 2.5 s.
                bots.back()->StartAt(kStartSpread * i / clients);
            }
            while (!stop) {
                const double now = seconds();
                for (auto& b : bots) b->Tick(now);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Stopped on the thread that ticked them, so a client is never used by two threads.
            for (auto& b : bots) b->Stop();
        });
    }
    std::vector<Sample> samples;
    while (seconds() < total) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.Read(samples, seconds());
    }
    stop = true;
    for (auto& t : threads) t.join();
    return samples;
}

void Summarize(benchmark::State& state, const std::vector<Sample>& samples, const Totals& t, double total) {
    // For a run of 60 s, samples up to 20 s form the baseline and the later ones are compared with
    // it.
    const double warm = total / 3;
    long warmRss = 0, maxRss = 0;
    size_t maxClients = 0, maxRooms = 0;
    for (const auto& s : samples) {
        if (s.at <= warm) warmRss = std::max(warmRss, s.rssKb);
        else maxRss = std::max(maxRss, s.rssKb);
        maxClients = std::max(maxClients, s.clients);
        maxRooms = std::max(maxRooms, s.rooms);
    }
    for (size_t i = 0; i < samples.size(); i += 10)
        std::fprintf(stderr, "t=%4.0fs clients=%zu rooms=%zu rss=%ld kB\n", samples[i].at, samples[i].clients,
                     samples[i].rooms, samples[i].rssKb);
    // Averaged over the whole run, the arrival phase included.
    const auto rate = [&](const std::atomic<long>& n) { return static_cast<double>(n.load()) / total; };
    state.counters["clients_max"] = static_cast<double>(maxClients);
    state.counters["rooms_max"] = static_cast<double>(maxRooms);
    state.counters["lists_per_s"] = rate(t.lists);
    state.counters["creates_per_s"] = rate(t.creates);
    state.counters["joins_per_s"] = rate(t.joins);
    state.counters["leaves_per_s"] = rate(t.leaves);
    state.counters["drops"] = static_cast<double>(t.drops.load());
    state.counters["refused_full"] = static_cast<double>(t.refusedFull.load());
    state.counters["refused_gone"] = static_cast<double>(t.refusedGone.load());
    state.counters["refused_too_soon"] = static_cast<double>(t.refusedSoon.load());
    state.counters["refused_other"] = static_cast<double>(t.refusedOther.load());
    state.counters["errors"] = static_cast<double>(t.errors.load());
    state.counters["rss_first_third_kb"] = static_cast<double>(warmRss);
    state.counters["rss_max_after_kb"] = static_cast<double>(maxRss);
    // A baseline of 20,000 kB and a later peak of 21,000 kB give 5 %. A lower later peak gives a
    // negative figure, and without a baseline the result is 0.
    state.counters["rss_growth_pct"] = warmRss ? 100.0 * (static_cast<double>(maxRss) - warmRss) / warmRss : 0;
}

void BM_RoomsLobbySoak(benchmark::State& state) {
    const int clients = static_cast<int>(EnvNumber("SMK_SOAK_CLIENTS", 1000));
    const double total = EnvNumber("SMK_SOAK_SECONDS", 60);
    constexpr double kGrowthBoundPct = 10.0;
    for (auto _ : state) {
        ServerChild server;
        // A quarter more than the clients: 1,000 ask for 1,250.
        if (!server.Start(static_cast<size_t>(clients) + clients / 4)) return state.SkipWithError("no server child");
        Totals totals;
        const auto samples = RunBots(server, totals, clients, total);
        const bool cleanExit = server.Stop();
        // Has to come before the checks below, which read rss_growth_pct from the counters set
        // here.
        Summarize(state, samples, totals, total);
        state.counters["server_exit_clean"] = cleanExit ? 1 : 0;
        if (!cleanExit) return state.SkipWithError("the server process did not exit cleanly");
        if (totals.errors > 0) return state.SkipWithError("clients were disconnected");
        if (state.counters["rss_growth_pct"] > kGrowthBoundPct) return state.SkipWithError("the server's memory grew");
        // A run in which no client got anywhere would also show no errors and flat memory, so it
        // must not pass.
        if (totals.lists == 0 || totals.creates == 0 || totals.joins == 0) return state.SkipWithError("nothing happened");
    }
}
// One iteration is a whole timed run, so repeating it would only multiply the duration. Real time
// is used because the calling thread mostly sleeps.
BENCHMARK(BM_RoomsLobbySoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace smk::bench
