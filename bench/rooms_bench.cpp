// The room server under load, on its own thread (one core), on loopback:
//  - BM_RoomsStateSync/R: R rooms of 8 players, each player's car state at 20 Hz; the relay
//    latency (send to arrival at each of the seven others) at p50/p99/max, the loss and the
//    server thread's CPU share. Goal: p99 under 5 ms with 500 rooms (4,000 players).
//  - BM_RoomsRelayThroughput: the same players sending as fast as the relays can take, first
//    through a raw ENet relay that forwards packets untouched, then through the room server;
//    deliveries per second of each and their ratio. Goal: the room server at least 80 %.
// Seconds measured per case: SMK_BENCH_SECONDS (default 10); SMK_ROOMS_TICK_US tries the room
// server with another tick. See docs/performance.md.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

#include "RoomsLoad.h"
#include "rooms/EmbeddedRoomServer.h"

namespace smk::bench {
namespace {

constexpr int kGroup = 8;
constexpr int kClientThreads = 6;
constexpr double kSyncHz = 20.0;
constexpr auto kReadyLimit = std::chrono::seconds(60);
constexpr auto kWarmUp = std::chrono::seconds(2);

std::chrono::milliseconds MeasureTime() {
    const char* env = std::getenv("SMK_BENCH_SECONDS");
    const double s = env ? std::atof(env) : 10.0;
    return std::chrono::milliseconds(static_cast<long long>((s > 0 ? s : 10.0) * 1000));
}

RoomServerConfig BenchServer(bool liftRateCap) {
    RoomServerConfig c = EmbeddedRoomServer::LoopbackConfig();
    c.maxClients = 4095;
    // SMK_ROOMS_TICK_US tries another tick (the server's default is 1,000 µs).
    if (const char* tick = std::getenv("SMK_ROOMS_TICK_US")) c.tickMicros = static_cast<uint32_t>(std::atoi(tick));
    if (liftRateCap) {
        constexpr double kUnlimited = 1e9;
        c.messagesPerSecond = c.messageBurst = c.bytesPerSecond = c.byteBurst = kUnlimited;
    }
    return c;
}

struct Window {
    LoadResult result;
    double seconds = 0;
    double serverCpu = 0;
    int playersIn = 0;
    double datagramsOut = 0;
};

template <class CpuClock, class Datagrams>
Window RunWindow(LoadDriver& load, CpuClock cpu, Datagrams datagrams) {
    std::this_thread::sleep_for(kWarmUp);
    const double cpu0 = cpu();
    const double out0 = static_cast<double>(datagrams());
    const int64_t t0 = NowNs();
    load.Measure(true);
    std::this_thread::sleep_for(MeasureTime());
    load.Measure(false);
    Window w;
    w.seconds = static_cast<double>(NowNs() - t0) * 1e-9;
    w.serverCpu = cpu() - cpu0;
    w.datagramsOut = static_cast<double>(datagrams()) - out0;
    w.playersIn = load.ready();
    load.Stop();
    w.result = load.Result();
    return w;
}

void Report(benchmark::State& state, int players, const Window& w) {
    const double expected = static_cast<double>(w.result.sent) * (kGroup - 1);
    state.counters["players"] = players;
    state.counters["players_in"] = w.playersIn;
    state.counters["p50_us"] = w.result.Percentile(0.50);
    state.counters["p99_us"] = w.result.Percentile(0.99);
    state.counters["p999_us"] = w.result.Percentile(0.999);
    state.counters["max_us"] = w.result.Percentile(1.0);
    state.counters["loss_pct"] = expected > 0 ? 100.0 * (1.0 - static_cast<double>(w.result.received) / expected) : 0;
    state.counters["deliveries_per_s"] = static_cast<double>(w.result.received) / w.seconds;
    state.counters["server_cpu_pct"] = 100.0 * w.serverCpu / w.seconds;
    state.counters["datagrams_in_per_s"] = static_cast<double>(w.result.sent) / w.seconds;
    state.counters["datagrams_out_per_s"] = w.datagramsOut / w.seconds;
}

// Why players did not get in, from the server's log: the reasons it gave for cutting them.
std::string NotReady(const LoadDriver& load, int players, const EmbeddedRoomServer* server = nullptr) {
    std::string why = std::to_string(load.ready()) + " of " + std::to_string(players) + " players got in";
    if (!server) return why;
    std::map<std::string, int> reasons;
    for (const auto& line : server->LogLines()) {
        const auto at = line.find("disconnecting client #");
        if (at == std::string::npos) continue;
        const auto colon = line.find("): ", at);
        if (colon != std::string::npos) ++reasons[line.substr(colon + 3)];
    }
    for (const auto& [reason, n] : reasons) why += "; " + std::to_string(n) + " cut: " + reason;
    return why;
}

// Range 0: rooms; range 1: 1 for the raw ENet relay instead of the room server (same load).
void BM_RoomsStateSync(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    const bool raw = state.range(1) != 0;
    const int players = rooms * kGroup;
    for (auto _ : state) {
        EmbeddedRoomServer server(BenchServer(false));
        RawRelay relay(kGroup);
        if (!(raw ? relay.Start() : server.Start())) return state.SkipWithError("could not listen");
        LoadDriver load({raw ? relay.port() : server.port(), players, kGroup, kClientThreads, kSyncHz, raw});
        load.Start();
        if (!load.WaitReady(kReadyLimit))
            return state.SkipWithError(NotReady(load, players, raw ? nullptr : &server).c_str());
        const int reconnects = load.reconnects();
        Report(state, players,
               RunWindow(
                   load, [&] { return raw ? relay.CpuSeconds() : server.ThreadCpuSeconds(); },
                   [&] { return raw ? relay.DatagramsOut() : server.Stats().datagramsOut; }));
        state.counters["reconnects"] = reconnects;
    }
}
BENCHMARK(BM_RoomsStateSync)
    ->ArgNames({"rooms", "raw"})
    ->ArgsProduct({{50, 100, 125, 150, 200, 250, 350, 500}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_RoomsRelayThroughput(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const double hz = static_cast<double>(state.range(1));
    for (auto _ : state) {
        Window raw;
        {
            RawRelay relay(kGroup);
            if (!relay.Start()) return state.SkipWithError("the raw relay could not listen");
            LoadDriver load({relay.port(), players, kGroup, kClientThreads, hz, true});
            load.Start();
            if (!load.WaitReady(kReadyLimit)) return state.SkipWithError("the raw players did not connect");
            raw = RunWindow(load, [&] { return relay.CpuSeconds(); }, [&] { return relay.DatagramsOut(); });
        }
        Window rooms;
        {
            EmbeddedRoomServer server(BenchServer(true));
            if (!server.Start()) return state.SkipWithError("the server could not listen");
            LoadDriver load({server.port(), players, kGroup, kClientThreads, hz, false});
            load.Start();
            if (!load.WaitReady(kReadyLimit)) return state.SkipWithError("the players did not all join");
            rooms = RunWindow(load, [&] { return server.ThreadCpuSeconds(); },
                              [&] { return server.Stats().datagramsOut; });
        }
        const double rawRate = static_cast<double>(raw.result.received) / raw.seconds;
        const double roomsRate = static_cast<double>(rooms.result.received) / rooms.seconds;
        state.counters["offered_per_s"] = players * hz * (kGroup - 1);
        state.counters["raw_deliveries_per_s"] = rawRate;
        state.counters["rooms_deliveries_per_s"] = roomsRate;
        state.counters["ratio_pct"] = rawRate > 0 ? 100.0 * roomsRate / rawRate : 0;
        state.counters["raw_cpu_ns_per_delivery"] = raw.result.received ? 1e9 * raw.serverCpu / raw.result.received : 0;
        state.counters["rooms_cpu_ns_per_delivery"] =
            rooms.result.received ? 1e9 * rooms.serverCpu / rooms.result.received : 0;
        state.counters["raw_cpu_pct"] = 100.0 * raw.serverCpu / raw.seconds;
        state.counters["raw_datagrams_out_per_s"] = raw.datagramsOut / raw.seconds;
        state.counters["rooms_datagrams_out_per_s"] = rooms.datagramsOut / rooms.seconds;
        state.counters["rooms_cpu_pct"] = 100.0 * rooms.serverCpu / rooms.seconds;
    }
}
BENCHMARK(BM_RoomsRelayThroughput)->Args({512, 200})->Args({512, 400})->Iterations(1)->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace smk::bench
