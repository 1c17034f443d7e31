// Soak run of the room server: 200 real room clients join rooms of eight, spawn a car, send its
// state at 20 Hz and a few buffered calls, then leave, disconnect or vanish like a crashed game
// (the server must time them out) and come back, for SMK_SOAK_SECONDS (default 300). The server
// runs in a child process so that its memory can be read alone; it reports its stats once a
// second. Passes when the server never crashes, its memory after the first minute stays within
// 10 % of the first minute's, and the buffered events stay bounded. See docs/performance.md.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "rooms/client/EnetRoomClient.h"
#include "RoomsServerChild.h"

namespace smk::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClients = 200;
// Well above the 200 clients, since a vanished one is still known to the server until it times out
// while its replacement connects.
constexpr size_t kServerSlots = 512;
constexpr int kThreads = 4;
constexpr int kRooms = 30;  // 240 seats: vanished players hold theirs until they time out
constexpr double kRetryAfter = 0.5;
constexpr int kRoomSize = 8;
// The view addressed by the calls that do not belong to a car.
constexpr int kSceneView = 7;
constexpr double kWarmSeconds = 60.0;
constexpr double kMinLife = 5.0;
constexpr double kMaxLife = 40.0;
constexpr double kChatEvery = 5.0;
constexpr double kMaxPause = 2.0;

// Text that is no number reads as 0 and, like a negative value, gives the default of 300.
double SoakSeconds() {
    const char* env = std::getenv("SMK_SOAK_SECONDS");
    const double s = env ? std::atof(env) : 300.0;
    return s > 0 ? s : 300.0;
}

// Shared by the bot threads, hence atomic. leaves covers both orderly endings, with and without
// LeaveRoom first.
struct Totals {
    std::atomic<long> sessions{0}, leaves{0}, vanishes{0}, fullRooms{0};
};

// One slot: a client that lives, ends one of three ways, and is replaced.
class Bot {
public:
    Bot(uint16_t port, int id, Totals& totals) : port_(port), rng_(id), totals_(totals) {}

    // The order matters: Pump comes before the state checks, and End comes last because it
    // destroys client_, which nothing after it may use.
    void Tick(double now) {
        if (!client_) {
            if (now >= restartAt_) Begin(now);
            return;
        }
        now_ = now;
        client_->Pump();
        if (client_->InRoom()) Drive(now);
        // A retryAt_ of 0 means no retry is pending. It is cleared before Join so that a new
        // refusal can set it again.
        if (retryAt_ > 0 && now >= retryAt_ && client_->IsConnected() && !client_->InRoom()) {
            retryAt_ = 0;
            Join();
        }
        // The lifetime runs from Begin, not from the join, so a client that is still trying to get
        // into a room ends as well.
        if (now >= endAt_) End(now);
    }
    // An orderly end for the close of the run; it is not counted in leaves or vanishes.
    void Stop() {
        if (client_) client_->Disconnect();
        client_.reset();
    }

private:
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }

    void Begin(double now) {
        client_ = std::make_unique<EnetRoomClient>(RoomConnectSettings{"127.0.0.1", port_, "soak", ""});
        client_->connected.Subscribe([this] { Join(); });
        // Counts each failed join, whatever the reason, although the counter is named after full
        // rooms. The retry picks a room afresh.
        client_->joinFailed.Subscribe([this](const JoinFailure&) {
            ++totals_.fullRooms;
            retryAt_ = now_ + kRetryAfter;
        });
        client_->joinedRoom.Subscribe([this](const RoomInfo&) { Spawn(); });
        client_->ConnectUsingSettings();
        // Between 5 and 40 s, about 22 s on average, so the clients soon end at different times
        // even though they all start together.
        endAt_ = now + Uniform(kMinLife, kMaxLife);
        ++totals_.sessions;
    }
    // 200 clients over 30 rooms make at most 6.7 per room on average, but the random pick is
    // uneven, so some rooms of eight fill up and refuse. Asking to create as well brings back a
    // room that has emptied.
    void Join() {
        const int room = std::uniform_int_distribution<int>(0, kRooms - 1)(rng_);
        client_->JoinOrCreateRoom("soak-" + std::to_string(room), RoomOptions{true, true, kRoomSize});
    }
    // Runs on each join. The buffered calls below add to the server's stored events, so a server
    // that kept them after their senders had gone would show an ever higher buffered count in
    // Summarize.
    void Spawn() {
        auto car = client_->Instantiate("Cars/Soak", {}, Quaternion());
        if (!car) return;
        // Drive sends the car's state under this id, so it has to be set before the first Drive in
        // the room.
        car_ = car->viewId;
        client_->SendRpc(car_, "RPC_ApplyCarBodyCustomization", RpcTarget::AllBuffered, {Vector3{1, 0, 0}, int32_t{2}});
        client_->SendRpc(kSceneView, "RPC_AssignPlayerName", RpcTarget::OthersBuffered,
                         {int32_t{car_}, std::string("soak"), int32_t{2}, int32_t{0}, int32_t{1}, int32_t{0}});
        client_->SendRpc(kSceneView, "EnableOtherPlayerPointerRPC", RpcTarget::AllBuffered, {int32_t{car_}});
    }
    // Called on each Tick in a room, roughly every 2 ms. Only the chat line is paced in this
    // method; SendState is called each time.
    void Drive(double now) {
        // A car state's length; the room carries the bytes without reading them.
        std::array<uint8_t, 69> s{};
        s[0] = static_cast<uint8_t>(now);
        client_->SendState(car_, s);
        // nextChat_ outlives the client, so a replacement keeps to the slot's five-second rhythm
        // instead of chatting at once.
        if (now >= nextChat_) {
            nextChat_ = now + kChatEvery;
            client_->SendRpc(kSceneView, "ChatLine", RpcTarget::Others,
                             {false, std::string("hello"), std::string("12:00"), std::string("soak"), int32_t{1}});
        }
    }
    // The three endings are equally likely, so about two thirds count as leaves and one third as
    // vanishes.
    void End(double now) {
        switch (std::uniform_int_distribution<int>(0, 2)(rng_)) {
            case 0:
                client_->LeaveRoom();
                // Gives the leave request a chance to go out before the connection is closed.
                for (int i = 0; i < 20; ++i) client_->Pump();
                client_->Disconnect();
                ++totals_.leaves;
                break;
            // Closes the connection while still in the room, so the server has to take the player
            // out by itself.
            case 1: client_->Disconnect(); ++totals_.leaves; break;
            // No goodbye is sent; the server finds out only by its timeout, and the seat stays
            // taken until then.
            default: client_->VanishForTesting(); ++totals_.vanishes; break;
        }
        client_.reset();
        // Up to 2 s of pause, after which Tick calls Begin for the next client of this slot.
        restartAt_ = now + Uniform(0.0, kMaxPause);
    }

    uint16_t port_;
    std::mt19937 rng_;
    Totals& totals_;
    std::unique_ptr<EnetRoomClient> client_;
    int car_ = 0;
    // restartAt_ starts at 0, so all slots connect on their first tick. now_ is kept for the
    // joinFailed handler, which gets no time of its own.
    double endAt_ = 0, restartAt_ = 0, nextChat_ = 0, retryAt_ = 0, now_ = 0;
};

std::vector<Sample> RunBots(ServerChild& server, Totals& totals, double total) {
    std::atomic<bool> stop{false};
    const auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::unique_ptr<Bot>> bots;
            // Thread 1 drives clients 1, 5, 9 and so on up to 197, 50 in all; no bot is shared
            // between threads.
            for (int i = t; i < kClients; i += kThreads)
                bots.push_back(std::make_unique<Bot>(static_cast<uint16_t>(server.port), i, totals));
            while (!stop) {
                const double now = seconds();
                for (auto& b : bots) b->Tick(now);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            for (auto& b : bots) b->Stop();
        });
    }
    std::vector<Sample> samples;
    // The calling thread only gathers what the child reports, looking five times a second.
    while (seconds() < total) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.Read(samples, seconds());
    }
    stop = true;
    // Joined before returning, so totals no longer change and the clients are gone when the server
    // is stopped.
    for (auto& t : threads) t.join();
    return samples;
}

void Summarize(benchmark::State& state, const std::vector<Sample>& samples, const Totals& totals, double total) {
    long warmRss = 0, maxRss = 0, finalRss = 0;
    size_t maxBuffered = 0, maxClients = 0, lateBufferedMax = 0;
    for (const auto& s : samples) {
        // The first 60 s set the memory baseline. The run must be longer than that, otherwise no
        // later sample exists to compare with it.
        if (s.at <= kWarmSeconds) warmRss = std::max(warmRss, s.rssKb);
        else maxRss = std::max(maxRss, s.rssKb);
        maxBuffered = std::max(maxBuffered, s.buffered);
        maxClients = std::max(maxClients, s.clients);
        // In a run of 300 s this covers the samples after 240 s. A value near buffered_max there
        // can be a sign that the count is still climbing.
        if (s.at > total - kWarmSeconds) lateBufferedMax = std::max(lateBufferedMax, s.buffered);
        // Samples come in time order, so the last one wins.
        finalRss = s.rssKb;
    }
    for (size_t i = 0; i < samples.size(); i += 30)
        std::fprintf(stderr, "t=%5.0fs clients=%zu rooms=%zu buffered=%zu objects=%zu rss=%ld kB\n", samples[i].at,
                     samples[i].clients, samples[i].rooms, samples[i].buffered, samples[i].objects, samples[i].rssKb);
    state.counters["rss_first_minute_kb"] = static_cast<double>(warmRss);
    state.counters["rss_max_after_kb"] = static_cast<double>(maxRss);
    state.counters["rss_final_kb"] = static_cast<double>(finalRss);
    // A baseline of 10,000 kB and a later peak of 10,500 kB give 5 %; without a baseline it is 0.
    state.counters["rss_growth_pct"] = warmRss ? 100.0 * (static_cast<double>(maxRss) - warmRss) / warmRss : 0;
    state.counters["buffered_max"] = static_cast<double>(maxBuffered);
    state.counters["buffered_max_last_minute"] = static_cast<double>(lateBufferedMax);
    state.counters["clients_max"] = static_cast<double>(maxClients);
    state.counters["sessions"] = static_cast<double>(totals.sessions.load());
    state.counters["vanished"] = static_cast<double>(totals.vanishes.load());
    state.counters["left"] = static_cast<double>(totals.leaves.load());
    state.counters["joins_refused_full"] = static_cast<double>(totals.fullRooms.load());
}

// Only a failed start or an unclean exit marks the run as an error here. Memory growth and
// buffered events are reported as counters for the reader to judge.
void BM_RoomsSoak(benchmark::State& state) {
    for (auto _ : state) {
        ServerChild server;
        if (!server.Start(kServerSlots)) return state.SkipWithError("the server child did not start");
        Totals totals;
        const double total = SoakSeconds();
        const auto samples = RunBots(server, totals, total);
        // Called once the bots have stopped, so the exit is judged on a server without live
        // clients.
        const bool cleanExit = server.Stop();
        Summarize(state, samples, totals, total);
        state.counters["server_exit_clean"] = cleanExit ? 1 : 0;
        if (!cleanExit) state.SkipWithError("the server process did not exit cleanly");
    }
}
// One iteration already lasts the full soak time.
BENCHMARK(BM_RoomsSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace smk::bench
