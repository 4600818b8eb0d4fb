#pragma once

#include <string>

#include "engine/net/HttpTypes.h"
#include "foundation/CountryData.h"
#include "foundation/SingletonComponent.h"

namespace engine {
class Routine;
}

// The country table and the lookups of the player's location (the design's `Test1`).
class Test1 : public SingletonComponent<Test1> {
public:
    static constexpr double REQUEST_TIMEOUT = 10;  // seconds

    // The country table text asset, a path inside the assets folder; set in the scene.
    std::string jsonFile = "data/countries.json";
    MData datas;

    // Loads the table once before the first frame.
    void Start() override;

    void ActiveDetectCountry();
    void getGeographicalCoordinates();
    // The first IPv4 address of the device's own host name, dotted; empty when it has none.
    std::string GetLocalIPv4();

    engine::Routine DetectCountry();
    engine::Routine getGeographicalCoordinatesCoroutine();

    // Parsing steps, exposed for tools: nothing when the text is not a table or not a reply.
    static bool ParseTable(const std::string& text, MData& out);
    static bool ParseLocation(const std::string& text, CountryLocation& out);
    // The short name of the first country component of an "OK" reply, or empty.
    static std::string CountryFromGeocode(const std::string& xml);
    // Two ASCII letters, upper-cased, or empty.
    static std::string NormalizeCountryCode(const std::string& code);

private:
    void LoadCountryTable();

    bool detectWaiting = false;
    engine::HttpResponse detectReply;
    bool geocodeWaiting = false;
    engine::HttpResponse geocodeReply;
};
