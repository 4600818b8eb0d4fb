#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Mutations the fuzzers add to libFuzzer's own. Its mutations grow an input a few bytes at a time,
// so they never reach the thousands of nested arrays that overflow a recursive reader.
class FuzzMutators {
public:
    // Mostly libFuzzer's own mutation (with the target's dictionary); one time in 32, one value of
    // the JSON text wrapped in up to millions of arrays or objects.
    static size_t Json(uint8_t* data, size_t size, size_t maxSize, unsigned seed);
    // One value of the text (the seed picks which and how deep) wrapped in nested arrays or objects;
    // 0 when no wrapping fits in maxSize.
    static size_t Deepen(uint8_t* data, size_t size, size_t maxSize, unsigned seed);
    // False when PLANKORA_FUZZ_SHALLOW=1: no deepening, to look past the deep-nesting faults.
    static bool Deepens();
    // `depth` nested arrays (or objects, each value under the key "a") around value.
    static std::string Nest(std::string_view value, size_t depth, bool objects);
};
