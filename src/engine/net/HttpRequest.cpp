/*
 * Hands the response from the completing thread to its readers: done_ is stored with release after
 * response_ is written, and isDone() loads it with acquire.
 */
#include "engine/net/HttpClient.h"

namespace smk {

const HttpResponse& HttpRequest::response() const {
    static const HttpResponse kUnfinished{true, 0, {}, "the request has not finished"};
    return isDone() ? response_ : kUnfinished;
}

void HttpRequest::Complete(HttpResponse response) {
    if (claimed_.exchange(true, std::memory_order_acq_rel)) return;
    response_ = std::move(response);
    done_.store(true, std::memory_order_release);
}

}  // namespace smk
