/*
 * Asks a configured web address for the current time and turns the answer into UTC milliseconds or
 * a failure with its reason. Request picks the address by source, checks it and sends a GET; the
 * answer is then read either from its "date" header or from the "datetime" text in its JSON body.
 * A failed exchange is reported as NetworkError, while an unusable address or an answer without a
 * readable time is NoTime.
 */
#include "platform/HttpNetworkTime.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Dispatch.h"
#include "engine/net/Http.h"
#include "engine/net/HttpDate.h"
#include "engine/prefs/Settings.h"

namespace platform {
namespace {

using Outcome = NetworkTimeReading::Outcome;

constexpr size_t MAX_BODY_BYTES = 64 * 1024;

NetworkTimeReading Failed(Outcome outcome, std::string problem) {
    NetworkTimeReading reading;
    reading.outcome = outcome;
    reading.problem = std::move(problem);
    return reading;
}

NetworkTimeReading At(int64_t utcMs) {
    NetworkTimeReading reading;
    reading.outcome = Outcome::Time;
    reading.utcMs = utcMs;
    return reading;
}

// A complete answer of any status below 400 is read for its header; no answer or an error status is a
// network error.
NetworkTimeReading ReadDateAnswer(const std::string& url, const engine::HttpResponse& response) {
    if (response.IsNetworkError() || response.status >= 400 || response.status == 0)
        return Failed(Outcome::NetworkError, url + ": " + response.Problem());
    const auto header = response.Header("date");
    int64_t utcMs = 0;
    if (!header || !engine::ParseHttpDate(*header, utcMs))
        return Failed(Outcome::NoTime, url + ": unreadable \"date\" header \"" + header.value_or("") + "\"");
    return At(utcMs);
}

NetworkTimeReading ReadWorldTimeAnswer(const std::string& url, const engine::HttpResponse& response) {
    if (!response.Ok()) return Failed(Outcome::NetworkError, url + ": " + response.Problem());
    if (auto utcMs = HttpNetworkTime::ParseWorldTime(response.body)) return At(*utcMs);
    return Failed(Outcome::NoTime, url + ": no readable \"datetime\" in the answer");
}

bool ReadInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be a number: "12" passes, but "1x" fails even though from_chars reads
    // the 1 without an error.
    return error == std::errc() && end == text.data() + text.size();
}

// The month is checked before DaysInMonth is asked about it. The lower bounds also reject negative
// numbers, which ReadInt accepts. Second 60 is allowed for leap seconds, and the arithmetic in
// ParseWorldTime carries it into the next minute.
bool ValidCalendar(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= engine::DateTime::DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 60;
}

// "+hh:mm", "+hhmm", "-hh" into seconds east of UTC.
bool ReadOffset(std::string_view text, int& seconds) {
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return false;
    const int sign = text[0] == '-' ? -1 : 1;
    // Dropping the colons lets "+07:00" and "+0700" share one path, with two digits meaning hours
    // alone.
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
    // The sign covers the minutes as well: "-03:30" gives -(10800 + 1800) = -12600.
    seconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

}  // namespace

std::optional<int64_t> HttpNetworkTime::ParseWorldTime(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    // The order matters: text that fails to parse is not an object, and reading a key from a
    // constant object requires that the key exists.
    if (!json.is_object() || !json.contains("datetime") || !json["datetime"].is_string()) return std::nullopt;
    const std::string datetime = json["datetime"].get<std::string>();
    // "2024-01-01T07:00:00.123456+07:00" or "...Z".
    std::string_view t(datetime);
    // Date and time take 19 characters and the zone at least one, so the length test comes first
    // and keeps the indexes below within the text.
    if (t.size() < 20 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadInt(t.substr(0, 4), year) || !ReadInt(t.substr(5, 2), month) || !ReadInt(t.substr(8, 2), day) ||
        !ReadInt(t.substr(11, 2), hour) || !ReadInt(t.substr(14, 2), minute) || !ReadInt(t.substr(17, 2), second))
        return std::nullopt;
    std::string_view tail = t.substr(19);
    int64_t fractionMs = 0;
    // The first three digits make the milliseconds: ".123456" gives 100 + 20 + 3 = 123 and ".5"
    // gives 500. After the third digit the scale is 0, so further digits are passed over without
    // rounding.
    if (!tail.empty() && tail[0] == '.') {
        size_t n = 1;
        int64_t scale = 100;
        while (n < tail.size() && std::isdigit(static_cast<unsigned char>(tail[n]))) {
            fractionMs += (tail[n] - '0') * scale;
            scale /= 10;
            ++n;
        }
        // A dot needs at least one digit after it.
        if (n == 1) return std::nullopt;
        tail = tail.substr(n);
    }
    int offset = 0;
    // "Z" leaves the offset at 0. A time without a zone is refused, since its UTC value would be
    // unknown.
    if (tail != "Z" && !ReadOffset(tail, offset)) return std::nullopt;
    if (!ValidCalendar(year, month, day, hour, minute, second)) return std::nullopt;
    const int64_t wallMs =
        ((engine::DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + fractionMs;
    // Local time east of UTC runs ahead, so its offset is subtracted: 07:00 at +07:00 loses 25200
    // seconds and becomes 00:00 UTC.
    return wallMs - offset * 1000LL;
}

void HttpNetworkTime::Request(NetworkTimeSource source, double timeoutSeconds, std::weak_ptr<void> owner,
                              Callback done) {
    const bool dateHeader = source == NetworkTimeSource::DateHeader;
    const std::string url = engine::Settings::GetString(dateHeader ? DATE_URL_SETTING : JSON_URL_SETTING);
    if (!engine::Http::IsHttpUrl(url)) {
        NetworkTimeReading reading =
            Failed(Outcome::NoTime,
                   url.empty() ? std::string("no address set for ") + (dateHeader ? DATE_URL_SETTING : JSON_URL_SETTING)
                               : "not an http address: " + url);
        // This failure goes through the main-thread dispatcher with the owner, as no request is
        // sent that could report it.
        engine::MainThreadDispatcher::PostIfAlive(std::move(owner), [done = std::move(done), reading] {
            if (done) done(reading);
        });
        return;
    }
    engine::HttpRequest request;
    request.url = url;
    request.method = engine::HttpMethod::Get;
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = MAX_BODY_BYTES;
    // The callback keeps its own copy of the address for the problem texts, because this
    // function's variables may be gone when the answer arrives.
    engine::Http::Send(std::move(request), std::move(owner),
                       [done = std::move(done), url, dateHeader](const engine::HttpResponse& response) {
                           if (!done) return;
                           done(dateHeader ? ReadDateAnswer(url, response) : ReadWorldTimeAnswer(url, response));
                       });
}

}  // namespace platform
