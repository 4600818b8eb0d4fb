/*
 * Holds the table of country codes from which PlayerRecord picks by random index.
 */
#include "foundation/MyConst.h"

// The length is part of the type here and in the header, so both change with the list. Too few
// entries would still compile and leave empty strings at the end for the draw to hit.
const std::array<std::string, 118> MyConst::COUNTRY_CODES = {
    "MO", "CV", "SY", "CD", "ZM", "SO", "XK", "AL", "CY", "AM", "PA", "SV", "BA", "ME", "AF", "SN", "MD", "CI",
    "NI", "HN", "LT", "LY", "BO", "TN", "LK", "NG", "KE", "GT", "AZ", "UY", "IS", "LA", "TJ", "PS", "JM", "IR",
    "LV", "RE", "MK", "SI", "EE", "BH", "OM", "QA", "DO", "SK", "IE", "GE", "NO", "KH", "PR", "KW", "CR", "BD",
    "HK", "NZ", "CH", "SG", "NP", "VE", "FI", "AT", "AE", "HR", "DK", "JO", "SE", "MA", "RS", "KG", "MM", "EC",
    "AU", "PT", "BG", "BE", "IL", "ZA", "GR", "LB", "HU", "NL", "BY", "CZ", "UZ", "SA", "CA", "PH", "JP", "PE",
    "TW", "DZ", "KR", "KZ", "TH", "GB", "RO", "AR", "ES", "PK", "IT", "CO", "FR", "MY", "PL", "DE", "CL", "UA",
    "IQ", "VN", "EG", "ID", "US", "MX", "TR", "IN", "RU", "BR"};
