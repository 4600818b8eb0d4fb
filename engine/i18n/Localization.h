#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Term tables per language (assets/i18n/<lang>.json, a flat object term -> text). Lookups fall back
// to English, then to the term itself. Main thread only.
class Localization {
public:
    using Listener = std::function<void()>;
    static constexpr const char* DEFAULT_LANGUAGE = "en";

    // Reads the tables from assetsDir/i18n: English, then `language` (empty: the setting "language").
    static void Load(const std::string& assetsDir, const std::string& language = "");
    static std::string Get(const std::string& term);
    // The translation with {0}, {1}, {2} replaced by the arguments (text or numbers).
    template <class... Args>
    static std::string Format(const std::string& term, const Args&... args);
    // Replaces {0}..{N-1} in text; any other brace sequence stays as written.
    static std::string FormatText(std::string_view text, const std::vector<std::string>& args);
    static bool HasTerm(const std::string& term);

    static const std::string& CurrentLanguage();
    // Switches the table and raises the language-changed event when the language changes. A missing
    // or malformed table logs, switches to English and returns false.
    static bool SetCurrentLanguage(const std::string& language);
    // Languages with a table in the loaded folder, sorted.
    static std::vector<std::string> AvailableLanguages();

    // Returns a token for RemoveLanguageChanged.
    static int AddLanguageChanged(Listener listener);
    static void RemoveLanguageChanged(int token);

    // Drops tables and listeners (tests).
    static void Reset();

    static std::string ArgumentText(std::string_view text) { return std::string(text); }
    static std::string ArgumentText(long long value);
    static std::string ArgumentText(unsigned long long value);
    static std::string ArgumentText(double value);
};

template <class... Args>
std::string Localization::Format(const std::string& term, const Args&... args) {
    static_assert(sizeof...(Args) <= 3, "terms take at most three parameters");
    auto toText = []<class T>(const T& value) -> std::string {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return ArgumentText(std::string_view(value));
        else if constexpr (std::is_floating_point_v<T>)
            return ArgumentText(static_cast<double>(value));
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            return ArgumentText(static_cast<long long>(value));
        else
            return ArgumentText(static_cast<unsigned long long>(value));
    };
    return FormatText(Get(term), std::vector<std::string>{toText(args)...});
}

}  // namespace engine
