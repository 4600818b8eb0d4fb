/*
 * Tests the loading of the country table and two ways of finding the player's country, against a
 * local HTTP server and a scripted location service. The table is read on the first frame after
 * PlaceManagers, so stale entries are planted between the two. A lookup takes its server address
 * from the settings, which are set before it is started, and Settle then lets the reply reach the
 * waiting routine. The IP lookup writes the code into the saved data, while the location lookup
 * merely logs it.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PoolsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "engine/prefs/Settings.h"
#include "foundation/CountryLookup.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "platform/ScriptedLocationService.h"
#include "support/TestHttpServer.h"

namespace fs = std::filesystem;

namespace {

// The country is neither in the first component nor under a single type, and a second result names
// another country. Code that takes the first short name, or the last country, would return Paris
// or DE instead of FR.
const char* GEOCODE_FRANCE = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse>
 <status>OK</status>
 <result>
  <type>street_address</type>
  <formatted_address>1 Rue de Rivoli, 75001 Paris, France</formatted_address>
  <address_component>
   <long_name>Paris</long_name>
   <short_name>Paris</short_name>
   <type>locality</type>
   <type>political</type>
  </address_component>
  <address_component>
   <long_name>France</long_name>
   <short_name>FR</short_name>
   <type>country</type>
   <type>political</type>
  </address_component>
 </result>
 <result>
  <address_component><short_name>DE</short_name><type>country</type></address_component>
 </result>
</GeocodeResponse>)";

class CountryTest : public PoolsTest {
protected:
    void TearDown() override {
        // The base class finishes first, while the copied assets are still on disk. The path is
        // empty unless StartWithTable was used.
        PoolsTest::TearDown();
        if (!assetsCopy.empty()) fs::remove_all(assetsCopy);
    }

    // The shipped assets with the country table replaced (nullptr: no table at all).
    void StartWithTable(const char* table) {
        // The test's name is part of the path, so tests running side by side do not share a
        // folder. The cases of one test do share it, which is why it is emptied first.
        assetsCopy = testing::TempDir() + "plankora-pools-assets-" +
                     testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(assetsCopy);
        fs::create_directories(assetsCopy);
        fs::copy(PLANKORA_TEST_ASSETS "/settings.json", assetsCopy + "/settings.json");
        fs::copy(PLANKORA_TEST_ASSETS "/data", assetsCopy + "/data", fs::copy_options::recursive);
        // The shipped table came along with the copy; without this line the nullptr case would
        // still find it.
        fs::remove(assetsCopy + "/data/countries.json");
        if (table) std::ofstream(assetsCopy + "/data/countries.json") << table;
        // Comes last, when the files to be read are in place.
        StartWith(assetsCopy);
    }

    // The loader is created after the two objects that receive its data. No frame runs here, so a
    // test can still prepare their contents.
    void PlaceManagers() {
        config = engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
        data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        test1 = engine::GameObject::Create("Test1")->AddComponent<Test1>();
    }

    // Lets the request finish and its completion reach the routine.
    void Settle() {
        // A timeout leaves this helper but not the calling test, which goes on and is reported as
        // failed.
        ASSERT_TRUE(engine::Http::WaitIdle(10));
        Frames(3);
    }

    std::string assetsCopy;
    // The game objects own these components. After a destroy the pointers are stale until
    // PlaceManagers runs again.
    GameConfig* config = nullptr;
    DataManager* data = nullptr;
    Test1* test1 = nullptr;
};

}  // namespace

TEST_F(CountryTest, TheShippedTableNamesEveryCountryOnce) {
    PlaceManagers();
    // A made-up entry that must vanish, which shows that loading replaces the map instead of
    // adding to it.
    config->countryData["XX"] = "left from an earlier load";
    Frames(1);
    ASSERT_GE(test1->datas.employees.size(), 240u);
    // A repeated code would collapse into one key and make the map smaller than the list, so equal
    // sizes prove that the codes are unique.
    EXPECT_EQ(config->countryData.size(), test1->datas.employees.size());
    EXPECT_EQ(config->countryData.count("XX"), 0u);
    EXPECT_EQ(config->countryData["FR"], "France");
    EXPECT_EQ(config->countryData["VN"], "Vietnam");
    // Normalising must leave the shipped codes as they are, or lookups by normalised code would
    // miss them.
    for (const auto& row : test1->datas.employees) EXPECT_EQ(Test1::NormalizeCountryCode(row.Code), row.Code);
}

TEST_F(CountryTest, ABadOrMissingTableLeavesNoNamesAndSaysWhy) {
    struct Case {
        const char* name;
        const char* table;
        const char* logged;
        std::vector<std::string> codes;
    };
    // A damaged table yields nothing, but a damaged row costs just itself: the numeric code is
    // skipped and Brazil after it still loads. Of the two US rows the first one wins. A null
    // message means that no log line is checked.
    const Case cases[] = {
        {"empty", R"({"employees": []})", nullptr, {}},
        {"malformed", R"({"employees": [{"Code": "FR", )", "is not a table of employees", {}},
        {"not a list", R"({"employees": {"Code": "FR"}})", "is not a table of employees", {}},
        {"missing", nullptr, "data/countries.json is missing", {}},
        {"repeated code and a bad row",
         R"({"employees": [{"Code": "US", "Name": "First"}, {"Code": 7}, {"Code": "US", "Name": "Second"}, {"Code": "BR", "Name": "Brazil"}]})",
         "code US repeated", {"BR", "US"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithTable(c.table);
        LogCapture log;
        PlaceManagers();
        config->countryData["XX"] = "stale";
        Frames(1);
        std::vector<std::string> codes;
        // The map hands out its keys in sorted order, so BR is expected before US although the
        // table lists US first.
        for (const auto& [code, name] : config->countryData) codes.push_back(code);
        EXPECT_EQ(codes, c.codes);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1) << c.logged;
        }
        if (!c.codes.empty()) {
            EXPECT_EQ(config->countryData["US"], "First");
        }
    }
}

TEST_F(CountryTest, IpLookupStoresOnlyASuccessWithATwoLetterCode) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* stored;
        const char* logged;
    };
    // The saved code starts as VN, so VN in the third column means the reply was rejected. The
    // lower-case "de" is accepted and stored as DE, whereas three letters are refused rather than
    // cut short.
    const Case cases[] = {
        {"success", 200, R"({"status":"success","country":"Germany","countryCode":"de","lat":52.5,"lon":13.4})", "DE", nullptr},
        {"refused", 200, R"({"status":"fail","message":"private range","query":"127.0.0.1"})", "VN", "status 'fail'"},
        {"three letters", 200, R"({"status":"success","countryCode":"DEU"})", "VN", "code 'DEU'"},
        {"no code", 200, R"({"status":"success"})", "VN", "country unchanged"},
        {"not JSON", 200, "<html>busy</html>", "VN", "reply is not JSON"},
        {"server error", 503, "", "VN", "IP lookup failed: HTTP 503"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler refers to the current case, which is fine because the server ends with the
        // same loop pass.
        TestHttpServer server([&c](const TestHttpServer::Request&) {
            TestHttpServer::Reply reply;
            reply.status = c.status;
            reply.body = c.body;
            reply.headers = {{"Content-Type", "application/json"}};
            return reply;
        });
        // The value brings its own double quotes, as a string has in the JSON settings.
        engine::Settings::Set("ip_country_url", "\"" + server.Url("/") + "\"");
        LogCapture log;
        PlaceManagers();
        data->dataSaved.countryCode = "VN";
        test1->ActiveDetectCountry();
        Settle();
        EXPECT_EQ(data->dataSaved.countryCode, c.stored);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1) << c.logged;
        }
        auto requests = server.Requests();
        // Exactly one request, also after the 503: a failed lookup is not repeated.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        // The configured address ends in a slash, and the joined path still has a single one.
        EXPECT_EQ(requests[0].path, "/json");
        // The next case creates managers of its own, so these are removed first and a frame is run
        // for the engine to finish that.
        engine::Destroy(test1->gameObject());
        engine::Destroy(data->gameObject());
        engine::Destroy(config->gameObject());
        Frames(1);
    }
}

TEST_F(CountryTest, IpLookupOfflineLogsTheErrorAndChangesNothing) {
    // No test server is started here; the port is expected to have no listener, so the connection
    // itself fails.
    engine::Settings::Set("ip_country_url", "\"http://127.0.0.1:9\"");
    LogCapture log;
    PlaceManagers();
    data->dataSaved.countryCode = "VN";
    test1->ActiveDetectCountry();
    Settle();
    EXPECT_EQ(data->dataSaved.countryCode, "VN");
    EXPECT_EQ(log.Count("Country: IP lookup failed"), 1);
}

TEST_F(CountryTest, TheDesktopHasNoLocationService) {
    int requests = 0;
    TestHttpServer server([&requests](const TestHttpServer::Request&) {
        ++requests;
        return TestHttpServer::Reply{200, {}, GEOCODE_FRANCE};
    });
    engine::Settings::Set("reverse_geocoding_url", "\"" + server.Url("") + "\"");
    LogCapture log(true);
    PlaceManagers();
    test1->getGeographicalCoordinates();
    // A little over two seconds, the same span in which the scripted service below gets past its
    // start-up. No request is expected, so there is nothing to settle.
    Frames(130);
    EXPECT_EQ(log.Count("not enable location"), 1);
    EXPECT_EQ(log.Count("_countryCode"), 0);
    EXPECT_EQ(requests, 0);
}

TEST_F(CountryTest, AScriptedPositionIsReverseGeocodedAfterTheServiceStarts) {
    TestHttpServer server([](const TestHttpServer::Request&) { return TestHttpServer::Reply{200, {}, GEOCODE_FRANCE}; });
    engine::Settings::Set("reverse_geocoding_url", "\"" + server.Url("/") + "\"");
    auto location = std::make_shared<platform::ScriptedLocationService>();
    // One entry is used up by each poll, and after the last one the service reports its settled
    // state. Two entries therefore hold the routine back for about two seconds.
    location->statuses = {platform::LocationServiceStatus::Initializing, platform::LocationServiceStatus::Initializing};
    location->position = {48.8566, 2.3522};
    platform::LocationServices::SetLocation(location);
    LogCapture log(true);
    PlaceManagers();
    data->dataSaved.countryCode = "VN";

    test1->getGeographicalCoordinates();
    EXPECT_EQ(location->starts, 1);
    Frames(60);  // still initialising after a second
    EXPECT_TRUE(server.Requests().empty());
    // Together with the first 60 this makes 135 frames, 2.25 seconds, enough for both waits to
    // pass and the request to be sent.
    Frames(75);
    Settle();
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // Latitude comes first, and the decimals are written as given, without padding zeros.
    EXPECT_EQ(requests[0].path, "/maps/api/geocode/xml?latlng=48.8566,2.3522&sensor=true");
    // The service is stopped once the position has been read, so it does not keep running.
    EXPECT_EQ(location->stops, 1);
    EXPECT_EQ(log.Count("_countryCodeFR"), 1);
    EXPECT_EQ(data->dataSaved.countryCode, "VN");  // only logged
}

TEST_F(CountryTest, AFailedServiceStopsAndAsksNobody) {
    int requests = 0;
    TestHttpServer server([&requests](const TestHttpServer::Request&) {
        ++requests;
        return TestHttpServer::Reply{200, {}, GEOCODE_FRANCE};
    });
    engine::Settings::Set("reverse_geocoding_url", "\"" + server.Url("") + "\"");
    auto location = std::make_shared<platform::ScriptedLocationService>();
    // One poll still sees the service starting, the next sees it failed; the 130 frames below
    // cover that wait.
    location->statuses = {platform::LocationServiceStatus::Initializing};
    location->settled = platform::LocationServiceStatus::Failed;
    platform::LocationServices::SetLocation(location);
    PlaceManagers();
    test1->getGeographicalCoordinates();
    Frames(130);
    // A failed start is stopped as well, just like a successful one.
    EXPECT_EQ(location->stops, 1);
    EXPECT_EQ(requests, 0);
}

TEST_F(CountryTest, GeocodeRepliesWithoutACountryHaveNoEffect) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // Each case breaks the chain at another point: the status, the component type, the XML, the
    // HTTP code. The last one carries a perfectly good body, so it shows that the code is checked
    // before the body is used.
    const Case cases[] = {
        {"no results", 200, "<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>"},
        {"no country component", 200,
         "<GeocodeResponse><status>OK</status><result><address_component><short_name>Paris</short_name>"
         "<type>locality</type></address_component></result></GeocodeResponse>"},
        {"not XML", 200, "<GeocodeResponse><status>OK</status><result>"},
        {"server error", 500, GEOCODE_FRANCE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server([&c](const TestHttpServer::Request&) { return TestHttpServer::Reply{c.status, {}, c.body}; });
        engine::Settings::Set("reverse_geocoding_url", "\"" + server.Url("") + "\"");
        auto location = std::make_shared<platform::ScriptedLocationService>();
        // A southern latitude, so that the minus sign is seen to reach the query. No start-up
        // states are scripted, so Settle can follow directly.
        location->position = {-33.8688, 151.2093};
        platform::LocationServices::SetLocation(location);
        LogCapture log(true);
        PlaceManagers();
        test1->getGeographicalCoordinates();
        Settle();
        // Stops the test before the first request is read from an empty list.
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].path, "/maps/api/geocode/xml?latlng=-33.8688,151.2093&sensor=true");
        EXPECT_EQ(log.Count("_countryCode"), 0);
        engine::Destroy(test1->gameObject());
        Frames(1);
    }
}

// Needs no fixture, because the parser is a static function from text to code.
TEST(LocationXmlTest, TheFirstCountryComponentOfTheFirstResultIsTaken) {
    EXPECT_EQ(Test1::CountryFromGeocode(GEOCODE_FRANCE), "FR");
    // Spaces around the status are ignored, the hexadecimal reference 4A decodes to J, and a
    // comment after the result does no harm. The name of the root element is not checked either.
    EXPECT_EQ(Test1::CountryFromGeocode(
                  "<r><status> OK </status><result><address_component><short_name>&#x4A;P</short_name><type>"
                  "country</type></address_component></result><!-- note --></r>"),
              "JP");
    // The result is closed but the root is not. Unfinished XML gives an empty code, the same as
    // empty text.
    EXPECT_EQ(Test1::CountryFromGeocode("<r><status>OK</status><result></result>"), "");
    EXPECT_EQ(Test1::CountryFromGeocode(""), "");
}
