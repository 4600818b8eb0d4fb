#pragma once

#include <string>
#include <vector>

// One row of the country table.
struct DataCountry {
    std::string Code;
    std::string Name;
};

// The country table asset: {"employees": [{"Code", "Name"}, ...]}.
struct MData {
    std::vector<DataCountry> employees;
};

// The IP-geolocation reply; only countryCode is used.
struct CountryLocation {
    std::string status;
    std::string country;
    std::string countryCode;
    std::string region;
    std::string regionName;
    std::string city;
    std::string zip;
    std::string lat;
    std::string lon;
    std::string timezone;
    std::string isp;
    std::string org;
};
