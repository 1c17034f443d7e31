#pragma once
// HTTP GETs in the browser build, through the page's own fetch (emscripten_fetch): a page cannot
// open sockets, and its requests already run beside the game's thread. The same rules as the
// desktop's client: http and https only, bodies capped, an aborted request ends as an error.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace smk {

class FetchHttpClient final : public IHttpClient {
public:
    static constexpr std::size_t kMaxResponseBytes = CurlHttpClient::kDefaultMaxResponseBytes;
    std::shared_ptr<HttpRequest> Get(const std::string& url) override;
};

}  // namespace smk
