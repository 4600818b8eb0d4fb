// A term table (i18n/<language>.json) as Localization reads it, for English and for another
// language, then its terms looked up and formatted with arguments.
#include <nlohmann/json.hpp>

#include <string>

#include "FuzzMutators.h"
#include "FuzzSupport.h"
#include "engine/i18n/Localization.h"

using engine::Localization;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();
    return 0;
}

// Edits the input as JSON, so more mutations get past the parser than with plain byte changes.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return FuzzMutators::Json(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string folder = FuzzSupport::Scratch() + "/terms";
    // Both languages get the same text, so the comparison below can use one parsed document
    // although the current language has been switched to French.
    FuzzSupport::WriteFile(folder + "/i18n/en.json", text);
    FuzzSupport::WriteFile(folder + "/i18n/fr.json", text);
    Localization::Load(folder, "en");
    (void)Localization::SetCurrentLanguage("fr");
    (void)Localization::AvailableLanguages();

    // With exceptions off, malformed text yields a discarded value. That is not an object, so the
    // term loop is skipped.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    int looked = 0;
    if (doc.is_object())
        for (const auto& [term, value] : doc.items()) {
            // At most 32 terms are tried, which bounds the time a large table can take.
            if (++looked > 32) break;
            (void)Localization::Format(term, 7, "text", 2.5);
            // Values that are not strings are still formatted above, but have no text to compare
            // with.
            if (value.is_string())
                FuzzSupport::Check(Localization::Get(term) == value.get<std::string>(), "a term reads as its table gives it");
        }
    (void)Localization::Get("missing_term");
    Localization::Reset();
    return 0;
}
