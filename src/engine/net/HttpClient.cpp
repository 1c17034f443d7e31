/*
 * Carries out each GET with libcurl on a thread of its own. Get makes the shared HttpRequest and
 * hands it to Perform, which sets up a handle, collects the body in a Transfer on its own stack
 * and publishes one HttpResponse through Complete. The curl callbacks reach the request and the
 * size cap through that Transfer. The worker list has no lock, so Get, pendingCount and
 * destruction belong on one thread; finished threads are joined at the next Get or by the
 * destructor.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include "engine/core/Engine.h"

namespace smk {

namespace {
// HTTP statuses from here on are failures the caller must not take for an answer.
constexpr long kFirstErrorStatus = 400;
constexpr const char* kAllowedProtocols = "http,https";

struct Transfer {
    HttpRequest* request;
    std::size_t maxBytes;
    std::string body;
    bool tooLarge = false;
};

// Called once per received chunk, so the cap is checked against the running total: with a cap of
// 10, chunks of 6 and 4 bytes fit, and one more byte stops the transfer. The chunk that crosses
// the cap is not stored.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->body.size() + bytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    t->body.append(data, bytes);
    return bytes;
}

// A non-zero return ends curl_easy_perform with CURLE_ABORTED_BY_CALLBACK, which is how Abort()
// from another thread reaches a running transfer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->request->abortRequested() ? 1 : 0;
}

void Configure(CURL* curl, Transfer& t, const CurlHttpClient::Options& o) {
    curl_easy_setopt(curl, CURLOPT_URL, t.request->url().c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required on worker threads
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, CurlHttpClient::kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, o.userAgent.c_str());
    if (o.connectTimeoutSeconds > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, o.connectTimeoutSeconds);
    if (o.totalTimeoutSeconds > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, o.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // libcurl calls the progress function only when this is 0; without it an abort would go
    // unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

// Runs on the worker thread: the whole transfer, then the response is published once.
void Perform(std::shared_ptr<HttpRequest> request, CurlHttpClient::Options options) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "the HTTP client could not be started";
        request->Complete(std::move(r));
        return;
    }
    Transfer t{request.get(), options.maxResponseBytes, {}, false};
    Configure(curl, t, options);
    const CURLcode code = curl_easy_perform(curl);
    // Has to come before the cleanup, which frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    r.text = std::move(t.body);
    // Tested first because curl reports the cap only as a general write error, whose text would
    // hide the real reason.
    if (t.tooLarge) {
        r.error = "the answer is larger than " + std::to_string(options.maxResponseBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        r.error = "the request was aborted";
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
    } else if (r.status >= kFirstErrorStatus) {
        r.error = "HTTP status " + std::to_string(r.status);
    }
    // A 404 ends here with isError true, status 404 and its body still in text.
    r.isError = !r.error.empty();
    request->Complete(std::move(r));
}
}  // namespace


IHttpClient& IHttpClient::Of(Engine& engine) {
    if (auto* c = engine.services().Get<IHttpClient>()) return *c;
    auto c = std::make_shared<CurlHttpClient>();
    engine.services().Set<IHttpClient>(c);
    return *c;
}

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(std::move(options)) {
    // libcurl counts its initialisations, so every client may ask for one and give it back.
    globalInit_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

CurlHttpClient::~CurlHttpClient() {
    // Every request is flagged before the first join, so the transfers wind down side by side and
    // not one after another.
    for (auto& w : workers_) w.request->Abort();
    for (auto& w : workers_)
        if (w.thread.joinable()) w.thread.join();
    workers_.clear();
    if (globalInit_) curl_global_cleanup();
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url) {
    JoinFinished();
    auto request = std::make_shared<HttpRequest>(url);
    if (!globalInit_) {
        request->Complete(HttpResponse{true, 0, {}, "the HTTP client could not be started"});
        return request;
    }
    workers_.push_back(Worker{std::thread(Perform, request, options_), request});
    return request;
}

int CurlHttpClient::pendingCount() const { return static_cast<int>(workers_.size()); }

void CurlHttpClient::JoinFinished() {
    // A finished request's thread has nothing left to do but return, so joining it is immediate.
    for (auto& w : workers_)
        if (w.request->isDone() && w.thread.joinable()) w.thread.join();
    // A joined thread is no longer joinable, so only those workers go; destroying a joinable
    // std::thread would terminate the program.
    std::erase_if(workers_, [](const Worker& w) { return !w.thread.joinable(); });
}

}  // namespace smk
