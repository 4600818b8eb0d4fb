/*
 * Builds the game clock from one network answer. GetTimeInternet asks the time sources in turn
 * through Ask, turns an answer into device-local time with LocalNetworkTime and stores it with
 * SetNetworkTime next to the monotonic reading of that moment. GetTimeLocal then adds the
 * monotonic time passed since to the stored time, so changing the device clock does not move it.
 * Until a network time is stored, it returns the device clock.
 */
#include "foundation/GameManager.h"

#include <cmath>
#include <memory>

#include "engine/routine/Routine.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManagerInternal.h"
#include "platform/INetworkTime.h"
#include "platform/PlatformServices.h"

namespace {

using GameManagerInternal::LogError;
using platform::NetworkTimeSource;

constexpr double REUSE_NETWORK_TIME_SECONDS = 180;

// One network-time answer awaited by a routine; the callback writes it, the routine polls `done`.
struct PendingReading {
    bool done = false;
    platform::NetworkTimeReading reading;
};

// The reading is shared by the callback and the returned pointer, so an answer that comes after
// the waiting routine is gone still writes to live memory.
std::shared_ptr<PendingReading> Ask(NetworkTimeSource source, double timeoutSeconds, std::weak_ptr<void> owner) {
    auto pending = std::make_shared<PendingReading>();
    platform::PlatformServices::NetworkTime().Request(source, timeoutSeconds, std::move(owner),
                                                      [pending](const platform::NetworkTimeReading& reading) {
                                                          pending->reading = reading;
                                                          // Set after the reading is copied: the routine reads
                                                          // the answer as soon as it sees this flag.
                                                          pending->done = true;
                                                      });
    return pending;
}

const char* SourceName(NetworkTimeSource source) {
    return source == NetworkTimeSource::DateHeader ? "date-header source" : "world-time source";
}

}  // namespace

std::optional<engine::DateTime> GameManager::LocalNetworkTime(int64_t utcMs) {
    engine::DateTime local = engine::Clock::Device().ToLocal(utcMs);
    if (local < GameConst::ORIGINAL_TIME()) return std::nullopt;
    return local;
}

void GameManager::SetNetworkTime(const engine::DateTime& local) {
    // The time and the monotonic reading form one pair; changing one without the other would shift
    // the game clock.
    datetimeInternet = local;
    realtimeGetInternet = engine::MonotonicSource::Current().Seconds();
    getTimeInternetSuccess = true;
}

engine::Routine GameManager::GetTimeInternet(int timeOut, std::function<void()> OnFinish,
                                             std::function<void()> OnFail) {
    isTest = false;
    const double now = engine::MonotonicSource::Current().Seconds();
    // A recent base is moved forward to now without a request. A base of 12:00:00 read at 1000 s
    // and reused at 1100 s becomes 12:01:40 at 1100 s.
    if (datetimeInternet && realtimeGetInternet > 0 && now - realtimeGetInternet < REUSE_NETWORK_TIME_SECONDS) {
        SetNetworkTime(GetTimeLocal());
        if (OnFinish) OnFinish();
        co_return;
    }
    // The date-header source first; the world-time source only when it gives no time.
    for (NetworkTimeSource source : {NetworkTimeSource::DateHeader, NetworkTimeSource::WorldTime}) {
        auto pending = Ask(source, timeOut, Token());
        // The raw pointer stays valid during the wait because `pending` lives in the routine's
        // frame.
        const PendingReading* state = pending.get();
        co_await engine::WaitUntil([state] { return state->done; });
        const platform::NetworkTimeReading& reading = pending->reading;
        if (!reading.HasTime()) {
            LogError(std::string("network time: ") + reading.problem);
            continue;
        }
        if (auto time = LocalNetworkTime(reading.utcMs)) {
            SetNetworkTime(*time);
            if (OnFinish) OnFinish();
            co_return;
        }
        LogError(std::string("network time: the ") + SourceName(source) + " answered a time before the game's epoch");
    }
    // Reached when neither source gave a usable time. An older base is left as it was, so
    // GetTimeLocal goes on counting from it.
    if (OnFail) OnFail();
}

engine::DateTime GameManager::GetTimeLocal() {
    if (GameConfig* config = GameConfig::Get(); config && config->isMkt) return engine::Clock::Device().Now();
    if (realtimeGetInternet <= 0 || !datetimeInternet) {
        // Once per run, not at every call: the clock is read every few seconds.
        if (!warnedNoNetworkTime) LogError("no network time; the game clock uses the device clock");
        warnedNoNetworkTime = true;
        return engine::Clock::Device().Now();
    }
    // One fixed base: rounding never accumulates however often the clock is read.
    const double elapsed = engine::MonotonicSource::Current().Seconds() - realtimeGetInternet;
    // Rounded to whole milliseconds: 12.3456 s elapsed adds 12346 ms.
    return datetimeInternet->AddMilliseconds(static_cast<int64_t>(std::llround(elapsed * 1000.0)));
}
