#pragma once
// HTTP GET requests for the game: the menu's connectivity probe and the leaderboard. A request is
// carried out on a background thread; the game's code only ever looks at it from the main thread,
// by polling `isDone()` from a timed routine (`co_await WaitUntil([r] { return r->isDone(); })`)
// and then reading its response. Nothing of the engine is touched off the main thread.
//
// The client is an engine service: `IHttpClient::Of(engine)` gives the one that was provided, or a
// CurlHttpClient made on first use. Tests that do not want the network provide their own.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace smk {

class Engine;

// What a finished request brought back.
struct HttpResponse {
    // True when the transfer failed (no network, refused, timed out, aborted, too large, a scheme
    // other than http or https) or the server answered with a status of 400 or above.
    bool isError = true;
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string text;   // the body as received
    std::string error;  // why it is an error; empty otherwise
};

// One GET in flight. Shared by the caller and the thread that carries it out.
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    // Becomes true once, when the response is complete and may be read.
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Only meaningful once isDone() is true; before that it reads as an unfinished error.
    const HttpResponse& response() const;

    // Asks the transfer to stop; it then finishes as an error.
    void Abort() { abort_.store(true, std::memory_order_relaxed); }
    bool abortRequested() const { return abort_.load(std::memory_order_relaxed); }

    // For clients: publishes the response. Later calls are ignored.
    void Complete(HttpResponse response);

private:
    std::string url_;
    HttpResponse response_;
    std::atomic<bool> claimed_{false};  // the first Complete takes it
    std::atomic<bool> done_{false};
    std::atomic<bool> abort_{false};
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Starts a GET of `url`; never blocks and never returns null.
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url) = 0;

    // The engine's client, a CurlHttpClient when none was provided.
    static IHttpClient& Of(Engine& engine);
};

// libcurl on one background thread per request. Only http and https are fetched (also across
// redirects), bodies are capped, and a client that goes away aborts what is still running and
// waits for its threads.
class CurlHttpClient final : public IHttpClient {
public:
    static constexpr std::size_t kDefaultMaxResponseBytes = 4u << 20;
    static constexpr long kMaxRedirects = 5;

    struct Options {
        // 0 leaves libcurl's own connect timeout; 0 for the whole transfer means no limit.
        long connectTimeoutSeconds = 0;
        long totalTimeoutSeconds = 0;
        std::size_t maxResponseBytes = kDefaultMaxResponseBytes;
        std::string userAgent = "Smokeline";
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpRequest> Get(const std::string& url) override;
    // Requests whose thread has not been joined yet.
    int pendingCount() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<HttpRequest> request;
    };
    void JoinFinished();

    Options options_;
    std::vector<Worker> workers_;
    bool globalInit_ = false;
};

}  // namespace smk
