/*
 * Runs the HTTP client against small servers on this machine and checks what reaches the caller. A
 * request is carried out by a worker, and its completion then waits until the main thread drains
 * the dispatcher, so the tests either pump until an answer is there or wait for idle and drain by
 * hand. That gap between finishing and delivering is what the tests about dead owners and the
 * engine's stop depend on. The servers record the requests they get, which shows whether something
 * was really sent.
 */
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "NetFixture.h"
#include "support/LogCapture.h"
#include "support/TestHttpServer.h"
#include "engine/core/Dispatch.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"

using engine::Http;
using engine::HttpResponse;

namespace {

class HttpTest : public NetTest {
protected:
    // The callback writes into a local through a reference, so this has to pump until the answer
    // is in before it returns. The result is empty if none came, which is why callers assert on it
    // before they read it.
    std::optional<HttpResponse> Fetch(engine::HttpRequest request) {
        std::optional<HttpResponse> result;
        Http::Send(std::move(request), [&](const HttpResponse& r) { result = r; });
        EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
        return result;
    }
    // The defaults allow 5 s and a body of 1 << 20 = 1048576 bytes, so only tests about time-outs
    // or sizes need to pass their own.
    std::optional<HttpResponse> Get(const std::string& url, double timeout = 5, size_t maxBody = 1 << 20) {
        engine::HttpRequest request;
        request.url = url;
        request.timeoutSeconds = timeout;
        request.maxBodyBytes = maxBody;
        return Fetch(std::move(request));
    }
};

TEST_F(HttpTest, GetDeliversStatusHeadersAndBodyOnTheMainThread) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.headers = {{"Date", "Mon, 01 Jan 2024 00:00:00 GMT"}, {"X-Plank", "oak"}};
        reply.body = "{\"datetime\":\"2024-01-01T07:00:00+07:00\"}";
        return reply;
    });
    std::optional<HttpResponse> result;
    Http::Get(server.Url("/time"), 5, [&](const HttpResponse& r) { result = r; });
    // Waiting for idle before the check matters: the request is finished by now, so an empty
    // result means that the completion is held for the drain and not that the answer is late.
    Http::WaitIdle(10);
    EXPECT_FALSE(result.has_value()) << "completions wait for the main thread's drain";
    engine::MainThreadDispatcher::Drain();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Ok()) << result->error;
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "{\"datetime\":\"2024-01-01T07:00:00+07:00\"}");
    // The server sent "Date"; lower and upper case must both find it, as header names don't depend
    // on case.
    EXPECT_EQ(result->Header("date").value_or(""), "Mon, 01 Jan 2024 00:00:00 GMT");
    EXPECT_EQ(result->Header("DATE").value_or(""), "Mon, 01 Jan 2024 00:00:00 GMT");
    EXPECT_EQ(result->Header("x-plank").value_or(""), "oak");
    EXPECT_FALSE(result->Header("x-missing").has_value());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(server.Requests()[0].path, "/time");
}

TEST_F(HttpTest, ErrorStatusIsAFailureButKeepsTheAnswer) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.status = 404;
        reply.body = "gone";
        return reply;
    });
    auto result = Get(server.Url("/missing"));
    ASSERT_TRUE(result);
    // The server did answer, so this is a failure but no network error: status and body stay
    // readable and the error text is built from the status.
    EXPECT_FALSE(result->Ok());
    EXPECT_FALSE(result->IsNetworkError());
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(result->error, "HTTP 404");
    EXPECT_EQ(result->body, "gone");
}

TEST_F(HttpTest, ServerThatNeverAnswersTimesOut) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.neverAnswer = true;
        return reply;
    });
    auto started = std::chrono::steady_clock::now();
    auto result = Get(server.Url("/"), 0.3);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Ok());
    EXPECT_TRUE(result->IsNetworkError());
    // Status 0 means that no answer arrived, unlike the 404 above, where the server's own status
    // is kept.
    EXPECT_EQ(result->status, 0);
    EXPECT_FALSE(result->error.empty());
    EXPECT_LT(seconds, 5.0) << "the time-out must end the request, not the server";
}

// A time-out beyond what milliseconds can hold (a setting of 1e30) is capped with a warning instead of
// wrapping into a 1 ms time-out that fails every request.
TEST_F(HttpTest, AHugeTimeOutIsCappedNotWrappedIntoAnInstantOne) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a server slower than 1 ms
        TestHttpServer::Reply reply;
        reply.body = "late";
        return reply;
    });
    // 1e18 s would be 1e21 ms, far above the 9.2e18 or so that a signed 64-bit integer holds, and
    // infinity has no integer value at all.
    for (double timeout : {1e30, std::numeric_limits<double>::infinity(), 1e18}) {
        SCOPED_TRACE(timeout);
        // The capture is made anew in each round, so the count of 1 below stands for one warning
        // per request.
        LogCapture log;
        auto result = Get(server.Url("/slow"), timeout);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->Ok()) << result->error;
        EXPECT_EQ(result->body, "late");
        EXPECT_EQ(log.Count("is above the cap; taken as 3600 s"), 1);
    }
}

TEST_F(HttpTest, NothingListeningIsANetworkError) {
    int port;
    {
        // This server lives only for the inner block. It yields a port that could be bound a
        // moment ago and that has no listener once the block ends.
        TestHttpServer closed([](const TestHttpServer::Request&) { return TestHttpServer::Reply{}; });
        port = closed.Port();
    }
    auto result = Get("http://127.0.0.1:" + std::to_string(port) + "/", 1);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsNetworkError());
    EXPECT_FALSE(result->error.empty());
}

struct OversizeCase {
    const char* name;
    bool chunked;
};

// The same cap is tested with both framings. A length header can announce the size before the
// body, while a chunked body gives no total, so there the excess shows only as the data comes in.
class HttpOversizeTest : public HttpTest, public testing::WithParamInterface<OversizeCase> {};

TEST_P(HttpOversizeTest, BodyOverTheCapIsCutOffWithAnError) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.body = std::string(50000, 'x');
        reply.chunked = GetParam().chunked;
        return reply;
    });
    auto result = Get(server.Url("/big"), 5, 10000);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Ok());
    EXPECT_NE(result->error.find("exceeds 10000 bytes"), std::string::npos) << result->error;
    // The 50000 byte body passes the cap of 10000, and the caller gets none of it, not the first
    // 10000 bytes.
    EXPECT_TRUE(result->body.empty());

    // The cap is inclusive: a body of exactly 50000 bytes passes a cap of 50000.
    auto fits = Get(server.Url("/big"), 5, 50000);
    ASSERT_TRUE(fits);
    EXPECT_TRUE(fits->Ok()) << fits->error;
    EXPECT_EQ(fits->body.size(), 50000u);
}

INSTANTIATE_TEST_SUITE_P(Framing, HttpOversizeTest,
                         testing::Values(OversizeCase{"length", false}, OversizeCase{"chunked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpTest, PostSendsAnEncodedFormBody) {
    TestHttpServer server([](const TestHttpServer::Request& request) {
        TestHttpServer::Reply reply;
        reply.body = "got " + std::to_string(request.body.size());
        return reply;
    });
    std::optional<HttpResponse> result;
    Http::PostForm(server.Url("/form"), {{"level", "12"}, {"name", "Oak & Pine"}, {"note", "a=b c"}}, 5,
                   [&](const HttpResponse& r) { result = r; });
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->Ok()) << result->error;
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/form");
    // Separators inside values are escaped so that they can't split a field: the & in "Oak & Pine"
    // becomes %26 and the = in "a=b c" becomes %3D. Spaces become %20, not +, and the fields keep
    // the order they were given in.
    EXPECT_EQ(requests[0].body, "level=12&name=Oak%20%26%20Pine&note=a%3Db%20c");
    EXPECT_EQ(requests[0].headers["content-type"], "application/x-www-form-urlencoded");
}

TEST_F(HttpTest, CompletionWhoseOwnerDiedDoesNothing) {
    TestHttpServer server([](const TestHttpServer::Request&) { return TestHttpServer::Reply{}; });
    int delivered = 0;
    auto owner = std::make_unique<engine::Liveness>();
    Http::Get(server.Url("/"), 5, owner->Watch(), [&](const HttpResponse&) { ++delivered; });
    // Completions run only when this thread drains, so the owner is gone before delivery however
    // fast the server answers. The request itself still goes out, as the count of 1 below shows;
    // only its callback is dropped.
    owner.reset();
    Settle();
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(server.Requests().size(), 1u);

    // The same call with a living owner is delivered, which proves that the zero above came from
    // the owner's death.
    engine::Liveness alive;
    Http::Get(server.Url("/"), 5, alive.Watch(), [&](const HttpResponse&) { ++delivered; });
    Settle();
    EXPECT_EQ(delivered, 1);
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
    TestHttpServer server([](const TestHttpServer::Request&) { return TestHttpServer::Reply{}; });
    std::string port = std::to_string(server.Port());
    // Several entries carry the port of a live server, so a request that got through in spite of
    // its scheme would show up in that server's list. The last one has a single slash after the
    // colon.
    const std::vector<std::string> refused = {"ftp://127.0.0.1:" + port + "/", "file:///etc/hostname",
                                              "gopher://127.0.0.1:" + port, "127.0.0.1:" + port + "/", "",
                                              "http:/127.0.0.1"};
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Http::IsHttpUrl(url));
        // A refused address still completes through the callback with an error, so callers need no
        // separate path for it.
        auto result = Get(url);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Ok());
        EXPECT_FALSE(result->error.empty());
    }
    EXPECT_TRUE(server.Requests().empty());
    // The scheme is matched without regard to case.
    EXPECT_TRUE(Http::IsHttpUrl("HTTPS://example.invalid/x"));
}

TEST_F(HttpTest, RedirectToAnotherSchemeIsRefused) {
    TestHttpServer server([](const TestHttpServer::Request&) {
        TestHttpServer::Reply reply;
        reply.status = 302;
        reply.headers = {{"Location", "file:///etc/hostname"}};
        return reply;
    });
    auto result = Get(server.Url("/"));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Ok());
    // An empty body shows that the contents of the file named in Location did not come back as the
    // answer.
    EXPECT_TRUE(result->body.empty());
}

TEST_F(HttpTest, RedirectKeepsOnlyTheFinalHeaders) {
    std::unique_ptr<TestHttpServer> server;
    server = std::make_unique<TestHttpServer>([&](const TestHttpServer::Request& request) {
        TestHttpServer::Reply reply;
        if (request.path == "/old") {
            reply.status = 302;
            // Both answers carry X-Step, so a header kept from the 302 could show up as "first".
            // The relative Location also has to be resolved against the address of the request.
            reply.headers = {{"Location", "/new"}, {"X-Step", "first"}};
        } else {
            reply.headers = {{"X-Step", "final"}};
            reply.body = "here";
        }
        return reply;
    });
    auto result = Get(server->Url("/old"));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Ok()) << result->error;
    EXPECT_EQ(result->body, "here");
    EXPECT_EQ(result->Header("x-step").value_or(""), "final");
}

TEST_F(HttpTest, GlobalInitIsIdempotent) {
    Http::GlobalInit();
    Http::GlobalInit();
    TestHttpServer server([](const TestHttpServer::Request&) { return TestHttpServer::Reply{}; });
    auto result = Get(server.Url("/"));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Ok()) << result->error;
}

// A server that takes each request and sends not a byte back until the test releases it; released at
// the latest when it goes, so its connections can be joined.
class HoldingServer {
public:
    HoldingServer() : server_([this](const TestHttpServer::Request&) { return Hold(); }) {}
    ~HoldingServer() { Release(); }

    std::string Url() const { return server_.Url("/held"); }
    size_t Received() { return server_.Requests().size(); }
    bool WaitReceived(size_t count) {
        // Polls up to 1000 times with 10 ms between, so about 10 s at most, and then checks once
        // more for the result.
        for (int i = 0; i < 1000 && Received() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Received() >= count;
    }
    // The flag is never set back, so after one release later requests are answered without a wait;
    // the stop test relies on this for its last request.
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        answer_.notify_all();
    }

private:
    TestHttpServer::Reply Hold() {
        std::unique_lock lock(mutex_);
        // The condition is tested before the first wait, so a request that arrives after the
        // release does not miss the wake-up.
        answer_.wait(lock, [this] { return released_; });
        TestHttpServer::Reply reply;
        reply.body = "late";
        return reply;
    }

    std::mutex mutex_;
    std::condition_variable answer_;
    bool released_ = false;
    // Being last also means it is built last: its handler uses the mutex, the condition and the
    // flag, which must exist before the first request can come in.
    TestHttpServer server_;  // last: it goes first, after the release
};

constexpr double LONG_TIMEOUT = 30;  // far beyond the waits below: only the stop can end these requests

// The engine stops while requests are out: the ones the server holds and the ones still queued behind
// them end at once, nothing of theirs is delivered, and requests made afterwards run as usual.
TEST_F(HttpTest, AbandonAllEndsHeldAndQueuedRequestsAtOnceAndDeliversNothing) {
    HoldingServer server;
    const int queued = 2;
    int delivered = 0;
    // The first MAX_WORKERS requests occupy the workers, and the 2 after them have to queue.
    for (int i = 0; i < Http::MAX_WORKERS + queued; ++i)
        Http::Get(server.Url(), LONG_TIMEOUT, [&](const HttpResponse&) { ++delivered; });
    // The stop must find every worker inside a transfer. Without this wait it could come before
    // the requests went out, and the test would no longer cover held transfers.
    ASSERT_TRUE(server.WaitReceived(Http::MAX_WORKERS));

    Http::AbandonAll();
    EXPECT_TRUE(Http::WaitIdle(5)) << "a worker still sits in a transfer the server holds";
    EXPECT_EQ(Http::PendingRequests(), 0);
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(delivered, 0);

    // The release has to come before the next request, which goes to the same server and would
    // otherwise be held too.
    server.Release();
    auto after = Get(server.Url(), 5);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->Ok()) << after->error;
    EXPECT_EQ(after->body, "late");
    EXPECT_EQ(server.Received(), static_cast<size_t>(Http::MAX_WORKERS) + 1)
        << "a queued request was sent after the stop";
    // Checked a second time because fetching the last answer drained the dispatcher again, which
    // would have run any callback left over.
    EXPECT_EQ(delivered, 0);
}

// A worker left idle by an earlier request takes the held one; the request right behind it gets a
// worker of its own instead of queueing until the held one ends.
TEST_F(HttpTest, ARequestTheServerHoldsNeverHoldsBackTheNextOne) {
    TestHttpServer quick([](const TestHttpServer::Request&) { return TestHttpServer::Reply{}; });
    ASSERT_TRUE(Get(quick.Url("/warm")));  // a worker now waits for work
    HoldingServer held;
    std::optional<HttpResponse> next;
    Http::Get(held.Url(), LONG_TIMEOUT, [](const HttpResponse&) {});
    Http::Get(quick.Url("/next"), 5, [&](const HttpResponse& r) { next = r; });
    // The 5 s here are well below the 30 s of the held request, so the next one can't have got its
    // turn through the held one timing out.
    EXPECT_TRUE(PumpUntil([&] { return next.has_value(); }, 5));
    EXPECT_TRUE(held.WaitReceived(1)) << "the held request is out, and the next one came back meanwhile";
    Http::AbandonAll();
}

// An answer that came in before the stop but waits for the main thread's drain is dropped as well: its
// callback may point at what the stop tore down.
TEST_F(HttpTest, AnAnswerWaitingForTheDrainIsDroppedByTheStop) {
    TestHttpServer server([](const TestHttpServer::Request&) { return TestHttpServer::Reply{}; });
    bool delivered = false;
    Http::Get(server.Url("/"), 5, [&](const HttpResponse&) { delivered = true; });
    // Idle means the answer is in and its completion is queued, so the stop has to drop a finished
    // request here and not cut off a running one.
    ASSERT_TRUE(Http::WaitIdle(10));
    Http::AbandonAll();
    engine::MainThreadDispatcher::Drain();
    EXPECT_FALSE(delivered);
}

TEST(ReachabilityTest, OnlineByDefaultAndSwitchable) {
    EXPECT_TRUE(engine::Reachability::IsOnline());
    engine::Reachability::SetOnline(false);
    EXPECT_FALSE(engine::Reachability::IsOnline());
    // The state is shared by the whole process, so it is put back to online for the tests that run
    // after this one.
    engine::Reachability::SetOnline(true);
    EXPECT_TRUE(engine::Reachability::IsOnline());
}

}  // namespace
