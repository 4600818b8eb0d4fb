/*
 * Looks up display text by term in JSON tables read from disk, and notifies listeners when the
 * language changes. All calls share one State object. Load reads the English table first, because
 * Get falls back to it, and then SetCurrentLanguage brings in the wanted language. When that
 * language's table cannot be used, English becomes current again. FormatText fills arguments into
 * text that has already been looked up.
 */
#include "engine/i18n/Localization.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"

namespace engine {
namespace {

using Table = std::unordered_map<std::string, std::string>;

struct State {
    std::string folder;
    std::string current = Localization::DEFAULT_LANGUAGE;
    Table english;
    Table table;  // the current language; empty for English
    // Holds the bare term when English lacks it too, and "language:term" when only the translation
    // is missing, so each gap is logged once until Load or Reset.
    std::set<std::string> reportedMissing;
    // Ordered by token, so listeners run in the order they were added. The shared pointer keeps a
    // callback alive while it removes itself.
    std::map<int, std::shared_ptr<Localization::Listener>> listeners;
    int nextToken = 1;
};

State& S() {
    static State s;
    return s;
}

// The code becomes part of a file name, so dots and slashes are refused: "pt-BR" passes, "a/b"
// does not.
bool IsLanguageCode(const std::string& language) {
    if (language.empty() || language.size() > 16) return false;
    for (char ch : language)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') return false;
    return true;
}

std::optional<Table> ReadTable(const std::string& folder, const std::string& language) {
    if (!IsLanguageCode(language)) {
        Log::Warning("Localization: not a language code: '" + language + "'");
        return std::nullopt;
    }
    std::string path = folder + "/i18n/" + language + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Localization: no table " + path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("Localization: malformed table " + path);
        return std::nullopt;
    }
    Table table;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // A value that is not text costs only its own term; the rest of the table still loads.
        if (it.value().is_string())
            table[it.key()] = it.value().get<std::string>();
        else
            Log::Warning("Localization: term '" + it.key() + "' in " + path + " is not text");
    }
    return table;
}

void RaiseLanguageChanged() {
    // Listeners may add or remove others while running, which would upset a loop over the live
    // map. One added meanwhile is not part of this round.
    std::vector<std::pair<int, std::shared_ptr<Localization::Listener>>> snapshot(S().listeners.begin(),
                                                                                  S().listeners.end());
    for (auto& [token, listener] : snapshot)
        if (S().listeners.count(token) && *listener) (*listener)();  // skip ones removed by an earlier listener
}

}  // namespace

void Localization::Load(const std::string& assetsDir, const std::string& language) {
    auto& s = S();
    s.folder = assetsDir;
    s.reportedMissing.clear();
    auto english = ReadTable(assetsDir, DEFAULT_LANGUAGE);
    if (!english) Log::Error("Localization: no English table; terms show as themselves");
    s.english = english ? std::move(*english) : Table{};
    s.table.clear();
    // Starting from English means that a successful switch below counts as a change and raises the
    // event, even if the same language was current before Load.
    s.current = DEFAULT_LANGUAGE;
    std::string wanted = language.empty() ? Settings::GetString("language", DEFAULT_LANGUAGE) : language;
    if (wanted != DEFAULT_LANGUAGE) SetCurrentLanguage(wanted);
}

std::string Localization::Get(const std::string& term) {
    auto& s = S();
    // This table is empty while English is current, so the lookup then goes straight on to the
    // English one.
    if (auto it = s.table.find(term); it != s.table.end()) return it->second;
    if (auto it = s.english.find(term); it != s.english.end()) {
        if (s.current != DEFAULT_LANGUAGE && s.reportedMissing.insert(s.current + ":" + term).second)
            Log::Warning("Localization: term '" + term + "' missing in " + s.current + ", using English");
        return it->second;
    }
    if (s.reportedMissing.insert(term).second) Log::Warning("Localization: missing term '" + term + "'");
    return term;
}

bool Localization::HasTerm(const std::string& term) { return S().table.count(term) || S().english.count(term); }

std::string Localization::FormatText(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    // "{0} of {1}" with "3" and "10" gives "3 of 10". Inserted arguments are not scanned again, so
    // braces inside them stay as they are.
    while (i < text.size()) {
        if (text[i] == '{') {
            size_t j = i + 1;
            size_t index = 0;
            // At most three digits are read, which keeps index at 999 or below.
            while (j < text.size() && j - i <= 3 && std::isdigit(static_cast<unsigned char>(text[j])))
                index = index * 10 + static_cast<size_t>(text[j++] - '0');
            if (j > i + 1 && j < text.size() && text[j] == '}' && index < args.size()) {
                out += args[index];
                i = j + 1;
                continue;
            }
        }
        // Only one character is copied before scanning resumes, so "{{0}" yields a brace followed
        // by the first argument.
        out += text[i++];
    }
    return out;
}

const std::string& Localization::CurrentLanguage() { return S().current; }

bool Localization::SetCurrentLanguage(const std::string& language) {
    auto& s = S();
    // Kept for the comparison at the end. A failed switch from another language to English still
    // raises the event, while one that started in English does not.
    std::string before = s.current;
    bool ok = true;
    if (language == DEFAULT_LANGUAGE) {
        s.table.clear();
        s.current = DEFAULT_LANGUAGE;
    } else if (auto table = ReadTable(s.folder, language)) {
        // Replaced only after a complete read. Choosing the current language again rereads its
        // file without raising the event.
        s.table = std::move(*table);
        s.current = language;
    } else {
        Log::Warning("Localization: falling back to English");
        s.table.clear();
        s.current = DEFAULT_LANGUAGE;
        ok = false;
    }
    // Raised last, so listeners that call Get already see the new table.
    if (s.current != before) RaiseLanguageChanged();
    return ok;
}

std::vector<std::string> Localization::AvailableLanguages() {
    std::vector<std::string> languages;
    std::error_code ec;
    // The error code overloads do not throw on a missing folder; the list is then empty.
    for (auto it = std::filesystem::directory_iterator(S().folder + "/i18n", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const auto& path = it->path();
        // Uses the same name check as ReadTable, so files it would refuse by name are not offered.
        if (path.extension() == ".json" && IsLanguageCode(path.stem().string())) languages.push_back(path.stem().string());
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

int Localization::AddLanguageChanged(Listener listener) {
    // Tokens are not reused until Reset, which starts again at 1; drop older tokens then, as they
    // could match new listeners.
    int token = S().nextToken++;
    S().listeners[token] = std::make_shared<Listener>(std::move(listener));
    return token;
}

void Localization::RemoveLanguageChanged(int token) { S().listeners.erase(token); }

void Localization::Reset() { S() = State{}; }

std::string Localization::ArgumentText(long long value) { return std::to_string(value); }
std::string Localization::ArgumentText(unsigned long long value) { return std::to_string(value); }

std::string Localization::ArgumentText(double value) {
    char buffer[64];
    // Writes the shortest text that reads back as the same double, whatever the locale: 0.5 gives
    // "0.5" and 3.0 gives "3".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace engine
