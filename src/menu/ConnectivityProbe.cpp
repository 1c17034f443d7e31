#include "menu/ConnectivityProbe.h"

#include "engine/net/HttpClient.h"

namespace smk::ConnectivityProbe {

Routine Run(IHttpClient& http, std::string url, std::function<void(bool)> checked) {
    const std::shared_ptr<HttpRequest> request = http.Get(url);
    // The request is kept by the local above for as long as the wait lasts; the condition only
    // looks at it. (An owning capture inside a co_await expression is released twice by GCC 12.)
    const HttpRequest* pending = request.get();
    co_await WaitUntil([pending] { return pending->isDone(); });
    checked(!request->response().isError);
}

}  // namespace smk::ConnectivityProbe
