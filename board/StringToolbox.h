#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velk::Common::Utils {

// Base64 (RFC 4648, padded, no line breaks) of text or bytes, optionally of their zlib stream.
// Decoding refuses malformed input (a symbol outside the table, a length that is not a multiple of 4,
// a pad before the end) and zlib data that is corrupt or would inflate beyond MAX_DECOMPRESSED_BYTES.
class StringToolbox {
public:
    static constexpr const char* BASE64CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    static constexpr size_t MAX_DECOMPRESSED_BYTES = 16 * 1024 * 1024;

    static std::string Base64EncodeString(std::string_view text);
    static std::string Base64ZipEncodeString(std::string_view text);
    static std::string Base64EncodeByteArray(const std::vector<uint8_t>& bytes);
    static std::optional<std::string> Base64DecodeString(std::string_view base64);
    static std::optional<std::string> Base64ZipDecodeString(std::string_view base64);
    static std::optional<std::vector<uint8_t>> Base64DecodeByteArray(std::string_view base64);
    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes);
    static std::optional<std::vector<uint8_t>> Decompress(const std::vector<uint8_t>& zlibBytes,
                                                          size_t maxOutput = MAX_DECOMPRESSED_BYTES);
};

}  // namespace Velk::Common::Utils
