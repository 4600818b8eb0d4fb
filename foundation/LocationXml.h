#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small XML reader for the reverse-geocoding reply: elements with their text; attributes,
// comments, declarations and processing instructions are skipped.
class LocationXml {
public:
    struct Element {
        std::string name;
        std::string text;  // character data directly inside, entities decoded
        std::vector<Element> children;

        // The first element of that name below this one, depth first in document order.
        const Element* FindFirst(std::string_view childName) const;
    };

    // The document's root element, or nothing when the text is not well-formed.
    static std::optional<Element> Parse(std::string_view text);
};
