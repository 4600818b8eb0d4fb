/*
 * Mutates JSON text by scanning its bytes rather than parsing it, so malformed input can be
 * mutated too. Json is the usual entry: on a rare draw it calls Deepen, which picks a value with
 * ValueStarts, finds its end with ValueEnd, wraps it with Nest and splices the result back in
 * place. A 0 from Deepen means the input is unchanged, and Json then falls back to libFuzzer's
 * mutation. The draws come from the seed, so the same seed and input give the same deepening.
 */
#include "FuzzMutators.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

// libFuzzer's own mutation, present in the fuzz targets (weak, so the seed maker links without it).
extern "C" __attribute__((weak)) size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where values start: the first byte that is not white space, and the first one after ':', '[' or
// ',' outside strings.
std::vector<size_t> ValueStarts(const uint8_t* data, size_t size) {
    std::vector<size_t> starts;
    bool inString = false, escaped = false, expectValue = true;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = data[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (IsSpace(c)) continue;
        // Closing brackets are left out so that an empty [] or a trailing comma yields no start.
        // For {"a":[1,2]} the starts are 0, 5, 6 and 8: the object, the array and its two numbers.
        if (expectValue && c != ']' && c != '}') starts.push_back(i);
        expectValue = c == ':' || c == '[' || c == ',';
        if (c == '"') inString = true;
    }
    return starts;
}

// One past the value starting at `start` (the end of the input when it never closes).
size_t ValueEnd(const uint8_t* data, size_t size, size_t start) {
    const uint8_t first = data[start];
    if (first != '"' && first != '[' && first != '{') {
        // A bare value such as a number, true or null ends before the next delimiter. When the
        // start is itself a comma, as in [,,], the value is empty and the result equals start.
        size_t i = start;
        while (i < size && data[i] != ',' && data[i] != ']' && data[i] != '}' && !IsSpace(data[i])) ++i;
        return i;
    }
    // Both kinds of bracket share one depth count, so mismatched pairs still end the value.
    size_t depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = start; i < size; ++i) {
        const uint8_t c = data[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"') {
                inString = false;
                // At depth 0 the string is the whole value. Deeper strings are just skipped, so
                // that a bracket inside one is not counted: ["]",1] ends after its last bracket.
                if (depth == 0) return i + 1;
            }
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') ++depth;
        else if ((c == ']' || c == '}') && depth > 0 && --depth == 0) return i + 1;
    }
    return size;
}

}  // namespace

bool FuzzMutators::Deepens() {
    // The environment is read once per process, at the first call.
    static const bool deepens = [] {
        const char* shallow = std::getenv("PLANKORA_FUZZ_SHALLOW");
        return !shallow || *shallow != '1';
    }();
    return deepens;
}

std::string FuzzMutators::Nest(std::string_view value, size_t depth, bool objects) {
    std::string out;
    // An object level costs 6 bytes, five for the opening {"a": and one for the brace that closes
    // it; an array level costs 2. Two object levels around 7 give {"a":{"a":7}}.
    out.reserve(value.size() + depth * (objects ? 6 : 2));
    for (size_t i = 0; i < depth; ++i) out += objects ? "{\"a\":" : "[";
    out += value;
    out.append(depth, objects ? '}' : ']');
    return out;
}

size_t FuzzMutators::Deepen(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand draws(seed);
    const std::vector<size_t> starts = ValueStarts(data, size);
    // With no value to pick (empty or all white space) the start is 0 and the picked value is
    // empty, so bare nesting is put at the front.
    const size_t start = starts.empty() ? 0 : starts[draws() % starts.size()];
    const size_t end = start < size ? ValueEnd(data, size, start) : size;
    const bool objects = draws() % 3 == 0;
    const size_t perLevel = objects ? 6 : 2;
    static constexpr size_t DEPTHS[] = {8, 64, 512, 4096, 32768, 262144, 2097152};
    // The levels that still fit, rounded down so the result never passes maxSize. With size 96,
    // maxSize 4096 and arrays this is 4000 / 2 = 2000, and a drawn depth of 32768 is cut to 2000.
    const size_t room = maxSize > size ? (maxSize - size) / perLevel : 0;
    const size_t depth = std::min(DEPTHS[draws() % std::size(DEPTHS)], room);
    if (depth < 2) return 0;
    // Copied out first, because the moves below overwrite these bytes in data.
    const std::string value(reinterpret_cast<const char*>(data) + start, end - start);
    const std::string nested = Nest(value, depth, objects);
    const size_t newSize = size - (end - start) + nested.size();
    // The tail moves before the nested text is written, which would otherwise overwrite it;
    // memmove, because the old and new places may overlap.
    std::memmove(data + start + nested.size(), data + end, size - end);
    std::memcpy(data + start, nested.data(), nested.size());
    return newSize;
}

size_t FuzzMutators::Json(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand draws(seed);
    if (Deepens() && draws() % 32 == 0)
        if (size_t deeper = Deepen(data, size, maxSize, static_cast<unsigned>(draws()))) return deeper;
    // The weak symbol is null in a program linked without libFuzzer; the input is then returned
    // unchanged.
    return LLVMFuzzerMutate ? LLVMFuzzerMutate(data, size, maxSize) : size;
}
