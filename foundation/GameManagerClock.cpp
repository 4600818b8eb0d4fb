#include "foundation/GameManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/net/Http.h"
#include "engine/net/HttpDate.h"
#include "engine/prefs/Settings.h"
#include "engine/routine/Routine.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManagerInternal.h"

namespace {

using GameManagerInternal::LogError;

constexpr double REUSE_NETWORK_TIME_SECONDS = 180;

// One HTTP answer awaited by a routine; the request's callback writes it, the routine polls `done`.
struct PendingAnswer {
    bool done = false;
    engine::HttpResponse response;
};

std::shared_ptr<PendingAnswer> SendGet(const std::string& url, double timeoutSeconds) {
    auto pending = std::make_shared<PendingAnswer>();
    if (!engine::Http::IsHttpUrl(url)) {
        pending->response.error = url.empty() ? "no address set" : "not an http address: " + url;
        pending->done = true;
        return pending;
    }
    engine::HttpRequest request;
    request.url = url;
    request.method = engine::HttpMethod::Get;
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = 64 * 1024;
    engine::Http::Send(std::move(request), [pending](const engine::HttpResponse& response) {
        pending->response = response;
        pending->done = true;
    });
    return pending;
}

bool ReadInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ValidCalendar(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= engine::DateTime::DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 60;
}

int64_t UtcMs(int year, int month, int day, int hour, int minute, int second) {
    return ((engine::DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL;
}

// "+hh:mm", "+hhmm", "-hh" into seconds east of UTC.
bool ReadOffset(std::string_view text, int& seconds) {
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return false;
    const int sign = text[0] == '-' ? -1 : 1;
    std::string digits;
    for (char c : text.substr(1))
        if (c != ':') digits += c;
    int hours = 0, minutes = 0;
    if (digits.size() == 2) {
        if (!ReadInt(digits, hours)) return false;
    } else if (digits.size() == 4) {
        if (!ReadInt(std::string_view(digits).substr(0, 2), hours) ||
            !ReadInt(std::string_view(digits).substr(2, 2), minutes))
            return false;
    } else {
        return false;
    }
    if (hours > 14 || minutes > 59) return false;
    seconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

// A network time older than the game's epoch is a wrong answer, not a time.
std::optional<engine::DateTime> LocalIfPlausible(int64_t utcMs) {
    engine::DateTime local = engine::Clock::Device().ToLocal(utcMs);
    if (local < GameConst::ORIGINAL_TIME()) return std::nullopt;
    return local;
}

}  // namespace

std::string GameManager::NetworkTimeDateUrl() { return engine::Settings::GetString(SETTING_TIME_DATE_URL); }

std::optional<engine::DateTime> GameManager::ParseDateHeader(const std::string& text) {
    int64_t utcMs = 0;
    if (!engine::ParseHttpDate(text, utcMs)) return std::nullopt;
    return LocalIfPlausible(utcMs);
}

std::optional<engine::DateTime> GameManager::ParseWorldTimeBody(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object() || !json.contains("datetime") || !json["datetime"].is_string()) return std::nullopt;
    const std::string datetime = json["datetime"].get<std::string>();
    // ISO 8601 with an offset: "2024-01-01T07:00:00.123456+07:00" or "...Z".
    std::string_view t(datetime);
    if (t.size() < 20 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') || t[13] != ':' ||
        t[16] != ':')
        return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadInt(t.substr(0, 4), year) || !ReadInt(t.substr(5, 2), month) || !ReadInt(t.substr(8, 2), day) ||
        !ReadInt(t.substr(11, 2), hour) || !ReadInt(t.substr(14, 2), minute) || !ReadInt(t.substr(17, 2), second))
        return std::nullopt;
    std::string_view tail = t.substr(19);
    int64_t fractionMs = 0;
    if (!tail.empty() && tail[0] == '.') {
        size_t n = 1;
        int64_t scale = 100;
        while (n < tail.size() && std::isdigit(static_cast<unsigned char>(tail[n]))) {
            fractionMs += (tail[n] - '0') * scale;
            scale /= 10;
            ++n;
        }
        if (n == 1) return std::nullopt;
        tail = tail.substr(n);
    }
    int offset = 0;
    if (tail != "Z" && !ReadOffset(tail, offset)) return std::nullopt;
    if (!ValidCalendar(year, month, day, hour, minute, second)) return std::nullopt;
    return LocalIfPlausible(UtcMs(year, month, day, hour, minute, second) + fractionMs - offset * 1000LL);
}

void GameManager::SetNetworkTime(const engine::DateTime& local) {
    datetimeInternet = local;
    realtimeGetInternet = engine::MonotonicSource::Current().Seconds();
    getTimeInternetSuccess = true;
}

engine::Routine GameManager::GetTimeInternet(int timeOut, std::function<void()> OnFinish,
                                             std::function<void()> OnFail) {
    isTest = false;
    const double now = engine::MonotonicSource::Current().Seconds();
    if (datetimeInternet && realtimeGetInternet > 0 && now - realtimeGetInternet < REUSE_NETWORK_TIME_SECONDS) {
        SetNetworkTime(GetTimeLocal());
        if (OnFinish) OnFinish();
        co_return;
    }
    const std::string dateUrl = NetworkTimeDateUrl();
    const std::string jsonUrl = engine::Settings::GetString(SETTING_TIME_JSON_URL);

    auto first = SendGet(dateUrl, timeOut);
    const PendingAnswer* firstState = first.get();
    co_await engine::WaitUntil([firstState] { return firstState->done; });
    const engine::HttpResponse& dateAnswer = first->response;
    if (dateAnswer.Ok()) {
        const auto header = dateAnswer.Header("date");
        if (auto time = header ? ParseDateHeader(*header) : std::nullopt) {
            SetNetworkTime(*time);
            if (OnFinish) OnFinish();
            co_return;
        }
        LogError("network time: unreadable \"date\" header from " + dateUrl + ": \"" + header.value_or("") + "\"");
    } else {
        LogError("network time: " + dateUrl + ": " + dateAnswer.Problem());
    }

    auto second = SendGet(jsonUrl, timeOut);
    const PendingAnswer* secondState = second.get();
    co_await engine::WaitUntil([secondState] { return secondState->done; });
    const engine::HttpResponse& jsonAnswer = second->response;
    if (jsonAnswer.Ok() && !jsonAnswer.body.empty()) {
        if (auto time = ParseWorldTimeBody(jsonAnswer.body)) {
            SetNetworkTime(*time);
            if (OnFinish) OnFinish();
            co_return;
        }
        LogError("network time: no readable \"datetime\" in the answer of " + jsonUrl);
    } else {
        LogError("network time: " + jsonUrl + ": " + jsonAnswer.Problem());
    }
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
    return datetimeInternet->AddMilliseconds(static_cast<int64_t>(std::llround(elapsed * 1000.0)));
}
