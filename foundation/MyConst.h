#pragma once

#include <array>
#include <string>

// String constants shared by several subsystems.
class MyConst {
public:
    static inline const std::string countryCode = "countryCode";
    static inline const std::string firstOpen = "1stOpen";
    static inline const std::string KEY_WIN_LEVEL5_1st = "winlv1st";
    // Generated event opponents draw their flag from these, uniformly.
    static const std::array<std::string, 118> COUNTRY_CODES;
};
