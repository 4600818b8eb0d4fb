#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "NetFixture.h"
#include "engine/net/Http.h"

// A name server that does not answer, without a network: this program's getaddrinfo holds the look-up
// of one name until the test releases it, and passes every other name to the C library.
namespace {

constexpr const char* STALLED_HOST = "stalled-lookup.test";

struct StalledLookups {
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool released = false;
};

StalledLookups& Stalled() {
    static StalledLookups s;
    return s;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    if (node && std::string(node) == STALLED_HOST) {
        auto& s = Stalled();
        std::unique_lock lock(s.mutex);
        ++s.waiting;
        s.changed.notify_all();
        s.changed.wait(lock, [&] { return s.released; });
        --s.waiting;
        s.changed.notify_all();
        return EAI_AGAIN;
    }
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(node, service, hints, result);
}

namespace {

class HttpLookupTest : public NetTest {
protected:
    void TearDown() override {
        ReleaseLookups();
        NetTest::TearDown();
    }
    static bool WaitForLookup() {
        auto& s = Stalled();
        std::unique_lock lock(s.mutex);
        return s.changed.wait_for(lock, std::chrono::seconds(10), [&] { return s.waiting > 0; });
    }
    static bool LookupHeld() {
        std::lock_guard lock(Stalled().mutex);
        return Stalled().waiting > 0;
    }
    // The resolver threads left behind end before the next test.
    static void ReleaseLookups() {
        auto& s = Stalled();
        std::unique_lock lock(s.mutex);
        s.released = true;
        s.changed.notify_all();
        s.changed.wait_for(lock, std::chrono::seconds(10), [&] { return s.waiting == 0; });
        s.released = false;
    }
};

// The stop ends a request still looking up its host, without waiting for the name server.
TEST_F(HttpLookupTest, AbandonAllDoesNotWaitForANameLookUp) {
    bool delivered = false;
    engine::Http::Get(std::string("http://") + STALLED_HOST + "/", 30,
                      [&](const engine::HttpResponse&) { delivered = true; });
    ASSERT_TRUE(WaitForLookup());

    engine::Http::AbandonAll();
    EXPECT_TRUE(engine::Http::WaitIdle(5)) << "the worker waits for the look-up to end";
    EXPECT_TRUE(LookupHeld()) << "only the stop ended the request";
    engine::MainThreadDispatcher::Drain();
    EXPECT_FALSE(delivered);
}

}  // namespace
