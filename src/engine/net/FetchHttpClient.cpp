/*
 * Fetches web addresses through the browser when built with Emscripten. Get returns a request at
 * once, and Finished later completes that same object, for success and failure alike.
 */
#include "engine/net/FetchHttpClient.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/Engine.h"

namespace smk {

namespace {
constexpr long kFirstErrorStatus = 400;

// rfind from position 0 can match only at the start, so this is a prefix test; it is
// case-sensitive.
bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Called by the page on the game's thread when the fetch ends either way.
void Finished(emscripten_fetch_t* fetch) {
    auto* held = static_cast<std::shared_ptr<HttpRequest>*>(fetch->userData);
    HttpResponse r;
    r.status = fetch->status;
    // The order matters: an aborted or oversized answer is reported before its body is copied. A
    // 404 keeps its text and also gets an error.
    if ((*held)->abortRequested()) {
        r.error = "the request was aborted";
    } else if (fetch->numBytes > FetchHttpClient::kMaxResponseBytes) {
        r.error = "the answer is larger than " + std::to_string(FetchHttpClient::kMaxResponseBytes) + " bytes";
    } else if (fetch->status == 0) {
        r.error = "no answer from the server";
    } else {
        r.text.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        if (fetch->status >= kFirstErrorStatus) r.error = "HTTP status " + std::to_string(fetch->status);
    }
    // Derived from the message, so a failing branch must set a non-empty error.
    r.isError = !r.error.empty();
    (*held)->Complete(std::move(r));
    // Frees the holder allocated in Get, not the request itself, which lives on while the caller
    // holds it.
    delete held;
    emscripten_fetch_close(fetch);
}
}  // namespace

std::shared_ptr<HttpRequest> FetchHttpClient::Get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>(url);
    if (!IsWebAddress(url)) {
        request->Complete(HttpResponse{true, 0, {}, "only http and https addresses are fetched"});
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    // A heap copy of the shared_ptr keeps the request alive until Finished runs, even if the
    // caller drops theirs.
    attr.userData = new std::shared_ptr<HttpRequest>(request);
    emscripten_fetch(&attr, url.c_str());
    return request;
}

IHttpClient& IHttpClient::Of(Engine& engine) {
    // A client registered earlier wins; otherwise one is created and registered. The returned
    // reference relies on the services keeping it, as the local pointer ends here.
    if (auto* c = engine.services().Get<IHttpClient>()) return *c;
    auto c = std::make_shared<FetchHttpClient>();
    engine.services().Set<IHttpClient>(c);
    return *c;
}

}  // namespace smk
#endif
