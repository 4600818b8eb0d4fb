/*
 * Loads the table of country names and finds the player's country in two ways. The table is parsed
 * into datas, then handed to DataHelper and GameConfig. DetectCountry asks an IP lookup service
 * and writes the code to the save record, while the coordinates path asks a reverse-geocoding
 * service and just logs its answer. Both are coroutines that start a request, wait on a flag the
 * reply callback clears, and then take the reply out of a member. On a failure they log or stop,
 * and leave the saved country as it was.
 */
#include "foundation/CountryLookup.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/prefs/Settings.h"
#include "engine/routine/Routine.h"
#include "foundation/DataHelper.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/LocationXml.h"
#include "platform/ILocationService.h"
#include "platform/LocalDeviceRegion.h"
#include "platform/LocationServices.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <charconv>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* IP_COUNTRY_SETTING = "ip_country_url";
constexpr const char* GEOCODING_SETTING = "reverse_geocoding_url";

// The service address from the settings followed by the path, with one slash between.
std::string ServiceUrl(const char* setting, const std::string& path) {
    std::string base = engine::Settings::GetString(setting, "");
    while (!base.empty() && base.back() == '/') base.pop_back();
    // An empty address stays empty, without the path, so callers can tell that no service is set.
    return base.empty() ? "" : base + path;
}

// to_chars writes the shortest text that reads back as the same double, with a point whatever the
// locale, as a URL needs: 10.5 gives "10.5". That text fits well within 64 characters.
std::string Number(double value) {
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// The casts to unsigned char are needed because isspace is undefined for negative values, which
// UTF-8 bytes can be as plain char.
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// A missing element reads as empty text, so callers need no null check.
std::string TextOf(const LocationXml::Element* element) { return element ? Trim(element->text) : ""; }

// Text fields of the reply; numbers (lat, lon) are read as their text.
std::string Field(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    // Null, booleans, arrays and objects count as absent.
    return "";
}

}  // namespace

void Test1::Start() { LoadCountryTable(); }

// Returns false when the text is not JSON or lacks an employees array; a bad row is skipped and
// the rest still load. The output is cleared first, so a failure leaves it empty.
bool Test1::ParseTable(const std::string& text, MData& out) {
    out = MData{};
    // With these arguments a syntax error gives a discarded value instead of an exception.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return false;
    auto employees = root.find("employees");
    if (employees == root.end() || !employees->is_array()) return false;
    for (const auto& row : *employees) {
        if (!row.is_object() || !row.contains("Code") || !row["Code"].is_string()) {
            engine::Log::Warning("Country: a table row without a text Code is skipped");
            continue;
        }
        DataCountry country;
        country.Code = row["Code"].get<std::string>();
        // The name is optional: a row with just a Code is kept with an empty name.
        if (row.contains("Name") && row["Name"].is_string()) country.Name = row["Name"].get<std::string>();
        out.employees.push_back(std::move(country));
    }
    return true;
}

// A missing or broken file does not end the method: the empty table is still handed on, so names
// from an earlier load are cleared too.
void Test1::LoadCountryTable() {
    std::optional<std::string> text = engine::Assets::ReadText(jsonFile);
    if (!text) {
        engine::Log::Error("Country: the country table " + jsonFile + " is missing; no country names");
        datas = MData{};
    } else if (!ParseTable(*text, datas)) {
        engine::Log::Error("Country: the country table " + jsonFile + " is not a table of employees; no country names");
    }
    if (DataHelper* helper = DataHelper::Peek()) helper->dataCountry = datas.employees;
    GameConfig* config = GameConfig::Get();
    if (!config) {
        engine::Log::Warning("Country: no GameConfig to receive the country table");
        return;
    }
    auto& names = config->countryData;
    names = {};
    // emplace does not replace an existing key, so of two rows with the same code the first one's
    // name is kept.
    for (const auto& row : datas.employees)
        if (!names.emplace(row.Code, row.Name).second) engine::Log::Warning("Country: code " + row.Code + " repeated; the first name stays");
}

void Test1::ActiveDetectCountry() { StartCoroutine(DetectCountry()); }

// True means the text was a JSON object, not that the lookup succeeded: absent fields are just
// empty, and DetectCountry checks status and code itself.
bool Test1::ParseLocation(const std::string& text, CountryLocation& out) {
    out = CountryLocation{};
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return false;
    out.status = Field(root, "status");
    out.country = Field(root, "country");
    out.countryCode = Field(root, "countryCode");
    out.region = Field(root, "region");
    out.regionName = Field(root, "regionName");
    out.city = Field(root, "city");
    out.zip = Field(root, "zip");
    out.lat = Field(root, "lat");
    out.lon = Field(root, "lon");
    out.timezone = Field(root, "timezone");
    out.isp = Field(root, "isp");
    out.org = Field(root, "org");
    return true;
}

std::string Test1::NormalizeCountryCode(const std::string& code) {
    return platform::LocalDeviceRegion::NormalizeRegion(code);
}

engine::Routine Test1::DetectCountry() {
    std::string url = ServiceUrl(IP_COUNTRY_SETTING, "/json");
    if (url.empty()) {
        engine::Log::Warning("Country: no IP-country service address is set");
        co_return;
    }
    // Set before the request goes out. If it were set afterwards, a callback that had already run
    // would have its false overwritten and the wait below would not end.
    detectWaiting = true;
    engine::Http::PostForm(url, {}, REQUEST_TIMEOUT, Token(), [this](const engine::HttpResponse& reply) {
        // The reply is a reference given to the callback, so it is stored in a member for the
        // coroutine to read when it resumes.
        detectReply = reply;
        detectWaiting = false;
    });
    co_await engine::WaitWhile([this] { return detectWaiting; });
    // Taking the reply out and clearing the member keeps an old body from lingering until the next
    // lookup.
    engine::HttpResponse reply = std::move(detectReply);
    detectReply = {};
    if (!reply.Ok()) {
        engine::Log::Error("Country: IP lookup failed: " + reply.Problem());
        co_return;
    }
    CountryLocation location;
    if (!ParseLocation(reply.body, location)) {
        engine::Log::Error("Country: IP lookup reply is not JSON; country unchanged");
        co_return;
    }
    std::string code = NormalizeCountryCode(location.countryCode);
    // Both are required: a "success" whose code normalises to nothing leaves the saved country
    // alone, as does a good code under another status.
    if (location.status != "success" || code.empty()) {
        engine::Log::Warning("Country: IP lookup answered status '" + location.status + "' with code '" +
                             location.countryCode + "'; country unchanged");
        co_return;
    }
    DataManager::Data* save = DataManager::Record();
    if (!save) {
        engine::Log::Warning("Country: no save record for the detected country " + code);
        co_return;
    }
    save->countryCode = code;  // saved with the record later
}

void Test1::getGeographicalCoordinates() {
    if (!platform::LocationServices::Location().isEnabledByUser()) {
        engine::Log::Info("not enable location");
        return;
    }
    StartCoroutine(getGeographicalCoordinatesCoroutine());
}

// Returns the short name of the first address component typed as a country, from the first result,
// or "" when the status is not OK or there is none. With components "CA" of another type and "US"
// of type country, the answer is "US".
std::string Test1::CountryFromGeocode(const std::string& xml) {
    std::optional<LocationXml::Element> document = LocationXml::Parse(xml);
    if (!document) {
        engine::Log::Warning("Country: reverse-geocoding reply is not XML");
        return "";
    }
    // The root element is compared by name first, since it may itself be the element sought.
    const LocationXml::Element* status = document->name == "status" ? &*document : document->FindFirst("status");
    if (TextOf(status) != "OK") return "";
    const LocationXml::Element* result = document->name == "result" ? &*document : document->FindFirst("result");
    if (!result) return "";
    for (const auto& component : result->children) {
        if (component.name != "address_component") continue;
        // Reset for each component, so a short name cannot carry over to the next one. The choice
        // waits until all its parts are read, so short_name and type may come in either order.
        std::string candidate;
        bool isCountry = false;
        for (const auto& part : component.children) {
            if (part.name == "short_name") candidate = Trim(part.text);
            if (part.name == "type" && Trim(part.text) == "country") isCountry = true;
        }
        if (isCountry) return candidate;
    }
    return "";
}

engine::Routine Test1::getGeographicalCoordinatesCoroutine() {
    platform::ILocationService& location = platform::LocationServices::Location();
    // The service starts up on its own time, so its status is polled once a second. Both ways out
    // of this stage call Stop.
    location.Start();
    while (location.status() == platform::LocationServiceStatus::Initializing) co_await engine::WaitForSeconds(1);
    if (location.status() == platform::LocationServiceStatus::Failed) {
        location.Stop();
        co_return;
    }
    // The position is read before Stop, while the service is still running.
    platform::LocationInfo position = location.lastData();
    location.Stop();
    std::string base = ServiceUrl(GEOCODING_SETTING, "/maps/api/geocode/xml");
    if (base.empty()) {
        engine::Log::Warning("Country: no reverse-geocoding service address is set");
        co_return;
    }
    // Latitude comes first: 10.5 and 106.25 give "?latlng=10.5,106.25&sensor=true".
    std::string url = base + "?latlng=" + Number(position.latitude) + "," + Number(position.longitude) + "&sensor=true";
    // Raised before the request, for the same reason as detectWaiting in DetectCountry.
    geocodeWaiting = true;
    engine::Http::Get(url, REQUEST_TIMEOUT, Token(), [this](const engine::HttpResponse& reply) {
        geocodeReply = reply;
        geocodeWaiting = false;
    });
    co_await engine::WaitWhile([this] { return geocodeWaiting; });
    engine::HttpResponse reply = std::move(geocodeReply);
    geocodeReply = {};
    if (!reply.Ok()) {
        engine::Log::Warning("Country: reverse geocoding failed: " + reply.Problem());
        co_return;
    }
    std::string code = CountryFromGeocode(reply.body);
    // The code goes to the log and not to the save record.
    if (!code.empty()) engine::Log::Info("_countryCode" + code);
}

// Resolves this machine's own host name and returns its first IPv4 address as text, or "" when a
// step fails.
std::string Test1::GetLocalIPv4() {
    // The buffer starts zeroed and its last byte is held back, so the name ends in a null even if
    // it is cut short.
    std::array<char, 256> host{};
    if (gethostname(host.data(), host.size() - 1) != 0) return "";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.data(), nullptr, &hints, &found) != 0 || !found) return "";
    std::string address;
    // The loop ends once an address has been converted; an entry that fails to convert leaves the
    // text empty and the next one is tried.
    for (addrinfo* entry = found; entry && address.empty(); entry = entry->ai_next) {
        if (entry->ai_family != AF_INET) continue;
        std::array<char, INET_ADDRSTRLEN> text{};
        auto* in = reinterpret_cast<sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text.data(), text.size())) address = text.data();
    }
    // The list belongs to the caller of getaddrinfo; the address is already copied into the
    // string, so it outlives the list.
    freeaddrinfo(found);
    return address;
}
