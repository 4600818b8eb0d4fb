/*
 * Turns bytes into Base64 text and back, with zlib as an optional inner layer. Encoding compresses
 * first and then writes symbols; decoding reverses that order, and a failure at either stage ends
 * in nullopt. The string versions only convert and delegate to the byte versions. No state is kept
 * between calls.
 */
#include "board/StringToolbox.h"

#include <zlib.h>

#include <cstring>

#include "engine/core/Log.h"

namespace Velk::Common::Utils {

namespace {

// The pad is the last table entry, so '=' gives 64 and data symbols give 0 to 63; anything else
// gives -1. The test for '\0' is needed because strchr also finds the terminator of the table.
int SymbolIndex(char c) {
    const char* found = std::strchr(StringToolbox::BASE64CHARS, c);
    return c != '\0' && found ? static_cast<int>(found - StringToolbox::BASE64CHARS) : -1;
}

std::vector<uint8_t> ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

std::string StringToolbox::Base64EncodeString(std::string_view text) { return Base64EncodeByteArray(ToBytes(text)); }

std::string StringToolbox::Base64ZipEncodeString(std::string_view text) {
    // compressBound is the worst case for this length, so the buffer has room even for text that
    // does not shrink. compress2 then overwrites size with the bytes really written, and the
    // resize cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        engine::Log::Error("StringToolbox: compression failed");
        return {};
    }
    out.resize(size);
    return Base64EncodeByteArray(out);
}

// Each group of 3 bytes becomes 4 symbols of 6 bits, with missing bytes read as 0 and their
// symbols replaced by pads. "Ma" is 77, 97: the indexes are 19, 22, 4 and the pad 64, giving
// "TWE=".
std::string StringToolbox::Base64EncodeByteArray(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t left = bytes.size() - i;
        uint32_t b0 = bytes[i], b1 = left > 1 ? bytes[i + 1] : 0, b2 = left > 2 ? bytes[i + 2] : 0;
        int idx[4] = {static_cast<int>(b0 >> 2), static_cast<int>(((b0 & 3) << 4) | (b1 >> 4)),
                      static_cast<int>(((b1 & 15) << 2) | (b2 >> 6)), static_cast<int>(b2 & 63)};
        if (left == 2) idx[3] = 64;
        if (left == 1) idx[2] = idx[3] = 64;
        for (int k : idx) out.push_back(BASE64CHARS[k]);
    }
    return out;
}

std::optional<std::string> StringToolbox::Base64DecodeString(std::string_view base64) {
    auto bytes = Base64DecodeByteArray(base64);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> StringToolbox::Base64ZipDecodeString(std::string_view base64) {
    auto bytes = Base64DecodeByteArray(base64);
    if (!bytes) return std::nullopt;
    auto inflated = Decompress(*bytes);
    if (!inflated) return std::nullopt;
    return std::string(inflated->begin(), inflated->end());
}

// An empty input is valid and gives an empty vector, which is different from the nullopt of a
// refusal.
std::optional<std::vector<uint8_t>> StringToolbox::Base64DecodeByteArray(std::string_view base64) {
    if (base64.size() % 4 != 0) {
        engine::Log::Warning("StringToolbox: Base64 length is not a multiple of 4");
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    out.reserve(base64.size() / 4 * 3);
    for (size_t i = 0; i < base64.size(); i += 4) {
        int p[4];
        for (int k = 0; k < 4; ++k) p[k] = SymbolIndex(base64[i + static_cast<size_t>(k)]);
        bool last = i + 4 == base64.size();
        // Pads only at the end: "xx==" or "xxx="; every other symbol must be a data symbol.
        bool valid = p[0] >= 0 && p[0] < 64 && p[1] >= 0 && p[1] < 64 && p[2] >= 0 && p[3] >= 0 &&
                     (p[2] < 64 || p[3] == 64) && (last || (p[2] < 64 && p[3] < 64));
        if (!valid) {
            engine::Log::Warning("StringToolbox: malformed Base64 at symbol " + std::to_string(i));
            return std::nullopt;
        }
        // The reverse of the encoder's split: "TWE=" gives 19, 22, 4, 64, so the first byte is 76
        // | 1 = 77 and the second 96 | 1 = 97. The pad at p[3] suppresses the third byte.
        out.push_back(static_cast<uint8_t>((p[0] << 2) | (p[1] >> 4)));
        if (p[2] != 64) out.push_back(static_cast<uint8_t>(((p[1] << 4) & 0xFF) | (p[2] >> 2)));
        if (p[2] != 64 && p[3] != 64) out.push_back(static_cast<uint8_t>(((p[2] & 3) << 6) | p[3]));
    }
    return out;
}

// A complete zlib stream is never empty, even for empty input, so an empty result can only mean
// failure.
std::vector<uint8_t> StringToolbox::Compress(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    if (deflateInit(&stream, 6) != Z_OK) return {};
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    // The cast only satisfies zlib's non-const pointer type; deflate does not write to its input.
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // The buffer has the size of deflateBound, so one call with Z_FINISH can write the whole
    // stream, and Z_STREAM_END is the only success.
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        engine::Log::Error("StringToolbox: compression failed");
        return {};
    }
    return out;
}

// Inflates through a fixed 4096-byte chunk because the final size is not known beforehand: 10000
// bytes arrive as 4096, 4096 and 1808. Empty input is no zlib stream and gives nullopt. Bytes
// after the end of the stream are ignored.
std::optional<std::vector<uint8_t>> StringToolbox::Decompress(const std::vector<uint8_t>& zlibBytes,
                                                              size_t maxOutput) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(zlibBytes.data());
    stream.avail_in = static_cast<uInt>(zlibBytes.size());
    std::vector<uint8_t> out;
    uint8_t chunk[4096];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        size_t produced = sizeof(chunk) - stream.avail_out;
        // Tested before the chunk is appended, so out never grows past maxOutput; a result of
        // exactly that size is still accepted. This early return has to release the inflate state
        // itself.
        if (out.size() + produced > maxOutput) {
            inflateEnd(&stream);
            engine::Log::Warning("StringToolbox: zlib data inflates beyond " + std::to_string(maxOutput) + " bytes");
            return std::nullopt;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (result == Z_OK && produced == 0 && stream.avail_in == 0) break;  // truncated stream
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        engine::Log::Warning("StringToolbox: corrupt or truncated zlib data");
        return std::nullopt;
    }
    return out;
}

}  // namespace Velk::Common::Utils
