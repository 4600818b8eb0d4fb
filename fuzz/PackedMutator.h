#pragma once

#include <cstddef>
#include <cstdint>

// The mutation for inputs that may be Base64 of zlib (remote boards, packed strings): such an input
// is unpacked, mutated as JSON and packed again, so a deep nesting that would not fit the size
// limit as text fits once packed (a few kilobytes can unpack to a million nested arrays). Now and
// then a plain input is packed as it is.
class PackedMutator {
public:
    static constexpr size_t MAX_UNPACKED_BYTES = 4 * 1024 * 1024;
    static size_t Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed);
};
