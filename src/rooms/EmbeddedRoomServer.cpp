/*
 * Runs a RoomServer on a thread of its own and collects its log for other threads to read. Start
 * opens the server on the calling thread and only then launches the loop; Stop raises the flag the
 * loop was given and joins. Whether the thread is joinable serves as the running state. The log
 * lines are shared between threads and guarded by linesMutex_.
 */
#include "rooms/EmbeddedRoomServer.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>

namespace smk {

RoomServerConfig EmbeddedRoomServer::LoopbackConfig() {
    RoomServerConfig c;
    c.address = "127.0.0.1";
    // Port 0 lets the system choose a free port; port() tells which one after Start.
    c.port = 0;
    c.maxClients = kLoopbackClients;
    c.maxConnectionsPerAddress = 0;  // every player of local play and tests is on 127.0.0.1
    return c;
}

// server_ is built from config_ and log_, so both must stay declared before it in the class.
EmbeddedRoomServer::EmbeddedRoomServer(RoomServerConfig config, bool echoToStderr)
    : config_(config), server_(config_, log_) {
    log_.ClearSinks();
    log_.SetKeepLines(false);
    log_.AddSink([this](LogLevel, std::string_view line) {
        std::lock_guard lock(linesMutex_);
        // At 4096 lines the oldest 2048 go in one step, so the costly erase at the front happens
        // once per 2048 lines.
        if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
        lines_.emplace_back(line);
    });
    if (echoToStderr) log_.AddStderrSink();
}

EmbeddedRoomServer::~EmbeddedRoomServer() { Stop(); }

bool EmbeddedRoomServer::Start(std::string* error) {
    if (running()) return true;
    if (!server_.Start(error)) return false;
    // Stop leaves the flag raised, so it must be lowered before the new thread reads it.
    stop_ = false;
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "room-server");
        server_.Run(stop_);
    });
    return true;
}

void EmbeddedRoomServer::Stop() {
    // Makes a second Stop, or the destructor's after an explicit one, harmless.
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
}

RoomConnectSettings EmbeddedRoomServer::ConnectSettings(const std::string& nickname) const {
    RoomConnectSettings s;
    s.address = config_.address == "0.0.0.0" ? "127.0.0.1" : config_.address;
    s.port = port();
    s.nickname = nickname;
    return s;
}

double EmbeddedRoomServer::ThreadCpuSeconds() {
    constexpr double kNsPerSecond = 1e9;
    clockid_t clock;
    timespec ts{};
    // The joinable test comes first, as a thread that is not running has no handle to ask about.
    if (!thread_.joinable() || pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &ts) != 0)
        return 0.0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / kNsPerSecond;
}

std::vector<std::string> EmbeddedRoomServer::LogLines() const {
    std::lock_guard lock(linesMutex_);
    return lines_;
}

bool EmbeddedRoomServer::LogContains(std::string_view fragment) const {
    std::lock_guard lock(linesMutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace smk
