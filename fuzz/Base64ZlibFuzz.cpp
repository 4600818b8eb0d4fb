// Base64 and zlib strings: decoding refuses what is malformed or would inflate past its cap, and
// whatever is encoded decodes back to the same bytes.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PackedMutator.h"
#include "board/StringToolbox.h"

using Velk::Common::Utils::StringToolbox;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();  // for its quiet log
    return 0;
}

// Plain byte changes would mostly break the zlib stream, so packed inputs are unpacked, mutated
// and packed again.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return PackedMutator::Mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<uint8_t> bytes(data, data + size);

    // The comparison is between decoded values, not with the input text, so a decoder that accepts
    // several spellings of the same bytes still passes.
    if (auto decoded = StringToolbox::Base64DecodeString(text))
        FuzzSupport::Check(StringToolbox::Base64DecodeString(StringToolbox::Base64EncodeString(*decoded)) == decoded,
                           "decoded text encodes and decodes to itself");
    if (auto unpacked = StringToolbox::Base64ZipDecodeString(text))
        FuzzSupport::Check(unpacked->size() <= StringToolbox::MAX_DECOMPRESSED_BYTES, "unpacking keeps to its cap");
    (void)StringToolbox::Base64DecodeByteArray(text);
    // Here the raw input goes straight to the inflater without the Base64 step. The cap is 1 << 20
    // = 1,048,576 bytes, and an output of exactly that size still passes.
    if (auto inflated = StringToolbox::Decompress(bytes, 1 << 20))
        FuzzSupport::Check(inflated->size() <= (1u << 20), "inflating keeps to the cap asked for");

    // From here on the input is the payload, not the encoded form, so encoding and decoding must
    // succeed whatever it holds, empty included. A refused decode is an empty optional, which
    // compares unequal to the value and so breaks the rule too.
    FuzzSupport::Check(StringToolbox::Base64DecodeString(StringToolbox::Base64EncodeString(text)) == std::string(text),
                       "Base64 of any text decodes back to it");
    FuzzSupport::Check(StringToolbox::Base64ZipDecodeString(StringToolbox::Base64ZipEncodeString(text)) == std::string(text),
                       "Base64 of zlib of any text decodes back to it");
    FuzzSupport::Check(StringToolbox::Base64DecodeByteArray(StringToolbox::Base64EncodeByteArray(bytes)) == bytes,
                       "Base64 of any bytes decodes back to them");
    FuzzSupport::Check(StringToolbox::Decompress(StringToolbox::Compress(bytes)) == bytes,
                       "zlib of any bytes inflates back to them");
    return 0;
}
