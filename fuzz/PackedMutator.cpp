/*
 * Mutates an input in whichever form it arrives, packed or plain, judged by its first character
 * that is not white space. Packed text is mutated in a buffer of its own, and Store copies the
 * repacked result into data only if it fits. When unpacking, mutating or storing fails, data is
 * still untouched, and the input goes to FuzzMutators::Json as it stands.
 */
#include "PackedMutator.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzMutators.h"
#include "board/StringToolbox.h"

using Velk::Common::Utils::StringToolbox;

namespace {

size_t Store(uint8_t* data, size_t maxSize, const std::string& packed) {
    // A result of 0 means nothing was copied, which lets the caller fall through to another
    // mutation.
    if (packed.empty() || packed.size() > maxSize) return 0;
    std::memcpy(data, packed.data(), packed.size());
    return packed.size();
}

}  // namespace

size_t PackedMutator::Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand draws(seed);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Anything not opening with a brace is tried as packed, and the decoder decides. Empty or
    // blank input takes the other branch.
    if (first != std::string_view::npos && text[first] != '{') {
        const size_t last = text.find_last_not_of(" \t\r\n");
        if (auto inner = StringToolbox::Base64ZipDecodeString(text.substr(first, last - first + 1))) {
            const bool deepen = FuzzMutators::Deepens() && draws() % 8 == 0;
            // Ordinary mutation gets twice the unpacked size and at least 4096 bytes: 1000 bytes
            // get 4096, 3000 get 6000. Deepening gets the full 4 MiB, room for about two million
            // array levels.
            const size_t capacity = deepen ? MAX_UNPACKED_BYTES : std::max<size_t>(inner->size() * 2, 4096);
            // The unpacked text can be larger than the chosen capacity; the larger of the two
            // keeps the copy below inside the buffer.
            std::vector<uint8_t> buffer(std::max(capacity, inner->size()));
            std::copy(inner->begin(), inner->end(), buffer.begin());
            const size_t n = deepen ? FuzzMutators::Deepen(buffer.data(), inner->size(), buffer.size(), draws())
                                    : FuzzMutators::Json(buffer.data(), inner->size(), buffer.size(), draws());
            if (n > 0) {
                const std::string_view mutated(reinterpret_cast<const char*>(buffer.data()), n);
                if (size_t stored = Store(data, maxSize, StringToolbox::Base64ZipEncodeString(mutated))) return stored;
            }
        }
    } else if (draws() % 16 == 0) {
        if (size_t stored = Store(data, maxSize, StringToolbox::Base64ZipEncodeString(text))) return stored;
    }
    return FuzzMutators::Json(data, size, maxSize, static_cast<unsigned>(draws()));
}
