/*
 * Turns XML text into a tree of elements in one forward pass. Parse runs a Reader over the text:
 * Document skips what surrounds the root and reads the root with ElementAt, which calls itself for
 * each child. The helpers share one position, pos_, and report failure by their return value. A
 * failure inside the root at any depth is passed up, so the caller gets the whole tree or nothing.
 * FindFirst then searches the finished tree.
 */
#include "foundation/LocationXml.h"

#include <cctype>
#include <cstdint>

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    std::optional<LocationXml::Element> Document() {
        SkipMisc();
        if (!Peek('<')) return std::nullopt;
        auto root = ElementAt();
        if (!root) return std::nullopt;
        SkipMisc();
        // An unclosed comment after the root also ends here, because SkipMisc stops in front of
        // it.
        if (pos_ != s_.size()) return std::nullopt;  // one root only
        return root;
    }

private:
    bool Peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    // substr throws when pos_ is past the end of the text, so code that advances pos_ must first
    // know that the characters are there. At the very end it gives an empty view and no match.
    bool StartsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }
    void SkipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool SkipPast(std::string_view end) {
        size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos) return false;
        pos_ = at + end.size();
        return true;
    }
    // Declarations, processing instructions, comments and the doctype around the root.
    void SkipMisc() {
        for (;;) {
            SkipSpace();
            if (StartsWith("<?")) {
                if (!SkipPast("?>")) return;
            } else if (StartsWith("<!--")) {
                // Tested before the plain "<!" form, since a comment may contain '>' and would
                // otherwise end too early.
                if (!SkipPast("-->")) return;
            } else if (StartsWith("<!")) {
                if (!SkipPast(">")) return;
            } else {
                return;
            }
        }
    }

    // Stops at a delimiter without consuming it and may return an empty name, which the callers
    // refuse.
    std::string Name() {
        size_t start = pos_;
        while (pos_ < s_.size()) {
            unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (std::isspace(c) || c == '>' || c == '/' || c == '=') break;
            ++pos_;
        }
        return std::string(s_.substr(start, pos_ - start));
    }

    // On success pos_ rests on the '>' or '/' that ends the attributes, and ElementAt decides from
    // it whether the element has content.
    bool SkipAttributes() {
        for (;;) {
            SkipSpace();
            if (pos_ >= s_.size()) return false;
            if (Peek('>') || Peek('/')) return true;
            if (Name().empty()) return false;
            SkipSpace();
            if (!Peek('=')) return false;
            ++pos_;
            SkipSpace();
            if (!Peek('"') && !Peek('\'')) return false;
            // The value runs to the same kind of quote that opened it, so a '>' or the other quote
            // inside is passed over.
            char quote = s_[pos_++];
            size_t end = s_.find(quote, pos_);
            if (end == std::string_view::npos) return false;
            pos_ = end + 1;
        }
    }

    // Expects a code point up to 0x10FFFF, which Entity checks. For example, 0xE9 takes the
    // two-byte branch and gives 0xC3 0xA9.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Entity(std::string& out) {
        size_t end = s_.find(';', pos_);
        // A bare '&' may find a ';' far away in later text; the limit leaves room for a name of at
        // most 11 characters.
        if (end == std::string_view::npos || end - pos_ > 12) return false;
        std::string_view name = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string digits(name.substr(hex ? 2 : 1));
            if (digits.empty()) return false;
            uint32_t cp = 0;
            for (char d : digits) {
                int v = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                        : hex && std::isxdigit(static_cast<unsigned char>(d)) ? std::tolower(d) - 'a' + 10
                                                                              : -1;
                // Checking cp before it grows keeps the product within 32 bits: at most 0x10FFFF *
                // 16 + 15. For "&#xE9;" the digits give 14, then 14 * 16 + 9 = 233.
                if (v < 0 || cp > 0x10FFFF) return false;
                cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
            }
            if (cp > 0x10FFFF) return false;
            AppendUtf8(out, cp);
        } else {
            return false;
        }
        return true;
    }

    std::optional<LocationXml::Element> ElementAt() {
        // Bounds the recursion: a 65th nested level is refused. Only successful returns lower
        // depth_, as a failure ends the whole parse.
        if (++depth_ > MAX_DEPTH) return std::nullopt;
        ++pos_;  // '<'
        LocationXml::Element element;
        element.name = Name();
        if (element.name.empty() || !SkipAttributes()) return std::nullopt;
        if (Peek('/')) {
            ++pos_;
            if (!Peek('>')) return std::nullopt;
            ++pos_;
            --depth_;
            return element;
        }
        ++pos_;  // '>'
        for (;;) {
            if (pos_ >= s_.size()) return std::nullopt;
            if (StartsWith("</")) {
                pos_ += 2;
                if (Name() != element.name) return std::nullopt;
                SkipSpace();
                if (!Peek('>')) return std::nullopt;
                ++pos_;
                --depth_;
                return element;
            }
            // The longer markers must be tested before the plain '<', or a comment or CDATA
            // section would be read as a child element.
            if (StartsWith("<!--")) {
                if (!SkipPast("-->")) return std::nullopt;
            } else if (StartsWith("<![CDATA[")) {
                size_t start = pos_ + 9;
                size_t end = s_.find("]]>", start);
                if (end == std::string_view::npos) return std::nullopt;
                // Taken as it stands, without decoding: "&amp;" in here stays five characters.
                element.text.append(s_.substr(start, end - start));
                pos_ = end + 3;
            } else if (StartsWith("<?")) {
                if (!SkipPast("?>")) return std::nullopt;
            } else if (Peek('<')) {
                auto child = ElementAt();
                if (!child) return std::nullopt;
                element.children.push_back(std::move(*child));
            } else if (Peek('&')) {
                if (!Entity(element.text)) return std::nullopt;
            } else {
                // Whitespace is kept, and text around children is joined: "a<b/>c" gives "ac".
                element.text += s_[pos_++];
            }
        }
    }

    static constexpr int MAX_DEPTH = 64;
    std::string_view s_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

// The pointer leads into this tree, so it is valid only while the tree lives and its child lists
// stay unchanged.
const LocationXml::Element* LocationXml::Element::FindFirst(std::string_view childName) const {
    for (const auto& child : children) {
        if (child.name == childName) return &child;
        if (const Element* found = child.FindFirst(childName)) return found;
    }
    return nullptr;
}

// The elements own copies of their strings, so the text need not outlive the call.
std::optional<LocationXml::Element> LocationXml::Parse(std::string_view text) { return Reader(text).Document(); }
