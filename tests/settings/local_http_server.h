#pragma once
// A real HTTP server on the loopback interface for the tests of the HTTP client and of the menu's
// connectivity test, on a free port chosen by the system.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace smk::http_test {

class LocalHttpServer {
public:
    LocalHttpServer() {
        server_.Get("/ok",
                    [](const httplib::Request&, httplib::Response& r) { r.set_content("success", "text/plain"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("not here", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& r) { r.status = 503; });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/ok"); });
        server_.Get("/to-file",
                    [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/hostname"); });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(kBigBytes, 'x'), "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock<std::mutex> lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(kSlowMaxSeconds), [this] { return release_; });
            r.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LocalHttpServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Lets the slow answer go.
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

    static constexpr size_t kBigBytes = 64 * 1024;
    // The slow answer never waits longer than this, so a failing test cannot hang.
    static constexpr int kSlowMaxSeconds = 20;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// An address on which nothing listens: a loopback port the system handed out and that was given
// back at once, so a connection to it is refused.
inline std::string ClosedAddress() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(sock);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

}  // namespace smk::http_test
