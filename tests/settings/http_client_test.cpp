// The HTTP client against a real local server: answers, HTTP errors, network errors, redirects,
// the size cap, the schemes it fetches, and going away while requests run.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "local_http_server.h"

namespace smk {
namespace {

using http_test::LocalHttpServer;

// Waits, as the main thread would between frames, until the request is done (bounded).
const HttpResponse& Finish(const std::shared_ptr<HttpRequest>& r) {
    // The steady clock ignores changes of the system time. Thirty seconds is longer than the 20
    // the server's slow answer can take, so even an unreleased answer arrives within the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!r->isDone() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // An EXPECT rather than an ASSERT, since ASSERT needs a function that returns void.
    EXPECT_TRUE(r->isDone()) << r->url();
    return r->response();
}

TEST(CurlHttpClient, AnswersAndHttpErrors) {
    LocalHttpServer server;
    CurlHttpClient http;
    struct Case {
        const char* path;
        bool isError;
        long status;
        const char* text;
    };
    // An HTTP error still delivers its body: /missing gives isError, 404 and "not here" together.
    // /moved reports the status of the page it leads to, 200, and not that of the redirect.
    for (Case c : {Case{"/ok", false, 200, "success"}, Case{"/missing", true, 404, "not here"},
                   Case{"/broken", true, 503, ""}, Case{"/moved", false, 200, "success"}}) {
        const HttpResponse& r = Finish(http.Get(server.Url(c.path)));
        EXPECT_EQ(r.isError, c.isError) << c.path << " " << r.error;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.text, c.text) << c.path;
        EXPECT_EQ(r.error.empty(), !c.isError);
    }
}

TEST(CurlHttpClient, NetworkErrorsAreErrors) {
    CurlHttpClient http;
    // A refused connection, a malformed address and an empty one. No HTTP answer arrives for any
    // of them, so the status stays 0 and the error text carries the reason.
    for (const std::string& url : {http_test::ClosedAddress(), std::string("not an address"), std::string()}) {
        const HttpResponse& r = Finish(http.Get(url));
        EXPECT_TRUE(r.isError) << url;
        EXPECT_FALSE(r.error.empty()) << url;
        EXPECT_EQ(r.status, 0) << url;
    }
}

TEST(CurlHttpClient, OnlyWebAddressesAreFetched) {
    LocalHttpServer server;
    CurlHttpClient http;
    const HttpResponse& file = Finish(http.Get("file:///etc/hostname"));
    EXPECT_TRUE(file.isError);
    EXPECT_TRUE(file.text.empty());
    // The first address is ordinary http and only its redirect names a file, so the limit on
    // schemes has to hold for each hop and not just for the address passed to Get.
    const HttpResponse& redirected = Finish(http.Get(server.Url("/to-file")));
    EXPECT_TRUE(redirected.isError) << "a redirect may not lead off the web either";
    EXPECT_TRUE(redirected.text.empty());
}

TEST(CurlHttpClient, AnswersBeyondTheCapAreRefused) {
    LocalHttpServer server;
    CurlHttpClient::Options small;
    // Half of the 65536 bytes that /big sends, so 32768 are allowed and the answer must run over.
    small.maxResponseBytes = LocalHttpServer::kBigBytes / 2;
    CurlHttpClient capped(small);
    const HttpResponse& r = Finish(capped.Get(server.Url("/big")));
    EXPECT_TRUE(r.isError);
    EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
    CurlHttpClient roomy;
    // The default options let the same answer through whole, which shows that the cap caused the
    // error above.
    EXPECT_EQ(Finish(roomy.Get(server.Url("/big"))).text.size(), LocalHttpServer::kBigBytes);
}

TEST(CurlHttpClient, ARequestRunsBesideTheMainThreadUntilItIsAnswered) {
    LocalHttpServer server;
    CurlHttpClient http;
    auto slow = http.Get(server.Url("/slow"));
    auto quick = http.Get(server.Url("/ok"));
    // The later request finishes while the earlier one is held by the server, so requests do not
    // queue behind each other.
    EXPECT_EQ(Finish(quick).text, "success");
    EXPECT_FALSE(slow->isDone());
    EXPECT_TRUE(slow->response().isError) << "an unfinished request reads as unfinished";
    // Must follow the checks on the unfinished request; from here the server may answer with
    // "late".
    server.Release();
    EXPECT_EQ(Finish(slow).text, "late");
}

TEST(CurlHttpClient, AClientThatGoesAwayAbortsWhatIsRunning) {
    LocalHttpServer server;
    // Declared outside the block so that the request can still be read after its client is gone.
    std::shared_ptr<HttpRequest> slow;
    {
        CurlHttpClient http;
        slow = http.Get(server.Url("/slow"));
        EXPECT_EQ(http.pendingCount(), 1);
    }  // joins its thread after aborting the transfer
    // Checked first because an unfinished request also reads as an error; the next line alone
    // would pass for a transfer still running.
    ASSERT_TRUE(slow->isDone());
    EXPECT_TRUE(slow->response().isError);
}

TEST(CurlHttpClient, FinishedThreadsAreJoinedAsNewRequestsCome) {
    LocalHttpServer server;
    CurlHttpClient http;
    for (int i = 0; i < 5; ++i) Finish(http.Get(server.Url("/ok")));
    http.Get(server.Url("/ok"));
    // Leaves room for the new request and one earlier one. If finished requests piled up, the
    // count would reach six.
    EXPECT_LE(http.pendingCount(), 2);
}

TEST(IHttpClient, TheEngineMakesARealClientWhenNoneWasGiven) {
    Engine engine{EngineOptions{1, false}};
    EXPECT_NE(dynamic_cast<CurlHttpClient*>(&IHttpClient::Of(engine)), nullptr);
    // Repeated calls give the same object, so the client is made once and kept.
    EXPECT_EQ(&IHttpClient::Of(engine), &IHttpClient::Of(engine));
}

}  // namespace
}  // namespace smk
