/*
 * Checks term look-up, language switching and placeholder filling against small tables written for
 * each test, then checks the shipped tables against each other. The fixture loads English and
 * collects log lines, so tests can see when a problem is reported. Look-ups go to the current
 * language first, then to English, and end with the term's own name. The current language and the
 * listeners are shared static state, so the fixture resets them after each test.
 */
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"

using engine::Localization;

namespace {

class LocalizationTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        WriteFile(assetsDir + "/i18n/en.json",
                  R"({"play": "Play", "level_x": "Level {0}", "only_english": "Only here", "three": "{0}-{1}-{2}"})");
        // French lacks only_english, which the fallback test needs, and has the places of "three"
        // in reverse order.
        WriteFile(assetsDir + "/i18n/fr.json", R"({"play": "Jouer", "level_x": "Niveau {0}", "three": "{2}/{1}/{0}"})");
        // The sink is added before Load so that lines logged while loading are caught too. It
        // holds this, so TearDown must remove it before the fixture goes.
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
        Localization::Load(assetsDir, "en");
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        Localization::Reset();
        NetTest::TearDown();
    }
    int LinesMentioning(const std::string& text) const {
        int n = 0;
        // Each line counts once, however often the text occurs in it.
        for (const auto& line : logged) n += line.find(text) != std::string::npos;
        return n;
    }
    int sink = 0;
    std::vector<std::string> logged;
};

TEST_F(LocalizationTest, SwitchingLanguageChangesLookupsAndRaisesTheEvent) {
    int changes = 0;
    std::string seen;
    int token = Localization::AddLanguageChanged([&] {
        ++changes;
        seen = Localization::Get("play");
    });
    EXPECT_EQ(Localization::Get("play"), "Play");

    EXPECT_TRUE(Localization::SetCurrentLanguage("fr"));
    EXPECT_EQ(Localization::CurrentLanguage(), "fr");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, "Jouer") << "listeners read the new table";
    EXPECT_EQ(Localization::Format("level_x", 3), "Niveau 3");

    EXPECT_TRUE(Localization::SetCurrentLanguage("fr"));
    EXPECT_EQ(changes, 1) << "same language: no event";

    // The listener refers to locals of this test, so it must not outlive them; the switch below
    // also proves that it is no longer called.
    Localization::RemoveLanguageChanged(token);
    EXPECT_TRUE(Localization::SetCurrentLanguage("en"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::Get("play"), "Play");
}

TEST_F(LocalizationTest, ListenerRemovedByAnEarlierListenerIsNotCalled) {
    int second = 0, first = 0;
    // Declared ahead of the first listener, which captures it by reference and reads it only
    // during the switch, when the real token has been filled in.
    int secondToken = 0;
    Localization::AddLanguageChanged([&] {
        ++first;
        Localization::RemoveLanguageChanged(secondToken);
    });
    secondToken = Localization::AddLanguageChanged([&] { ++second; });
    Localization::SetCurrentLanguage("fr");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(LocalizationTest, ParametersFillNumberedPlaces) {
    EXPECT_EQ(Localization::Format("level_x", 12), "Level 12");
    EXPECT_EQ(Localization::Format("level_x", std::string("7")), "Level 7");
    // A place names its argument by number, so the French text can turn the same arguments round:
    // "{2}/{1}/{0}" gives 1.5/2/a.
    EXPECT_EQ(Localization::Format("three", "a", 2, 1.5), "a-2-1.5");
    Localization::SetCurrentLanguage("fr");
    EXPECT_EQ(Localization::Format("three", "a", 2, 1.5), "1.5/2/a");
    EXPECT_EQ(Localization::Format("play", "ignored"), "Jouer");
}

TEST(LocalizationFormatTest, BadPlaceholdersStayAsWritten) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* expected;
    };
    // A place is filled only if it is a brace, digits and a brace with an argument of that number,
    // so "{3}" stays with three arguments, numbered 0 to 2. In "{{0}}" just the inner part is a
    // place. Inserted text is not scanned again: the argument "{1}" stays "{1}" and does not turn
    // into b.
    const Case cases[] = {
        {"{0} and {0}", {"x"}, "x and x"},
        {"{3}", {"a", "b", "c"}, "{3}"},
        {"{1}", {"a"}, "{1}"},
        {"{x", {"a"}, "{x"},
        {"}", {"a"}, "}"},
        {"{", {"a"}, "{"},
        {"end {0", {"a"}, "end {0"},
        {"{-1}", {"a"}, "{-1}"},
        {"{ 0}", {"a"}, "{ 0}"},
        {"{}", {"a"}, "{}"},
        {"{{0}}", {"a"}, "{a}"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
        {"no places", {"a", "b"}, "no places"},
        {"{0}", {}, "{0}"},
        {"{0}{1}{2}", {"{1}", "b", "c"}, "{1}bc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Localization::FormatText(c.text, c.args), c.expected);
    }
}

TEST_F(LocalizationTest, MissingTermShowsItselfAndLogsOnce) {
    EXPECT_EQ(Localization::Get("no_such_term"), "no_such_term");
    EXPECT_EQ(Localization::Get("no_such_term"), "no_such_term");
    EXPECT_EQ(Localization::Format("no_such_term", 5), "no_such_term");
    // Three look-ups through Get and Format leave one line between them, so a term drawn every
    // frame can't flood the log.
    EXPECT_EQ(LinesMentioning("no_such_term"), 1);
    EXPECT_FALSE(Localization::HasTerm("no_such_term"));
}

TEST_F(LocalizationTest, TermMissingInATranslationFallsBackToEnglish) {
    Localization::SetCurrentLanguage("fr");
    EXPECT_EQ(Localization::Get("only_english"), "Only here");
    EXPECT_TRUE(Localization::HasTerm("only_english"));
}

TEST_F(LocalizationTest, UnusableLanguageFileFallsBackToEnglish) {
    WriteFile(assetsDir + "/i18n/xx.json", "{ not json");
    WriteFile(assetsDir + "/i18n/yy.json", R"(["an", "array"])");
    // In turn: broken JSON, JSON that is no object, no file, a path that leads to a good table but
    // is no language name, and an empty name.
    for (std::string language : {"xx", "yy", "zz", "../i18n/fr", ""}) {
        SCOPED_TRACE(language);
        // Starting each round from French makes the fallback to English a real change, hence
        // exactly one event even though the call returns false.
        Localization::SetCurrentLanguage("fr");
        int changes = 0;
        int token = Localization::AddLanguageChanged([&] { ++changes; });
        // Cleared after the switch to French, so a line found below comes from the refused
        // language.
        logged.clear();
        EXPECT_FALSE(Localization::SetCurrentLanguage(language));
        EXPECT_EQ(Localization::CurrentLanguage(), "en");
        EXPECT_EQ(Localization::Get("play"), "Play");
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(logged.empty());
        Localization::RemoveLanguageChanged(token);
    }
}

TEST_F(LocalizationTest, NonTextValuesAreSkipped) {
    WriteFile(assetsDir + "/i18n/de.json", R"({"play": "Spielen", "level_x": 5, "three": null})");
    EXPECT_TRUE(Localization::SetCurrentLanguage("de"));
    EXPECT_EQ(Localization::Get("play"), "Spielen");
    EXPECT_EQ(Localization::Get("level_x"), "Level {0}");
}

TEST_F(LocalizationTest, MissingEnglishTableLeavesTermsAsThemselves) {
    Localization::Load(root + "/nowhere", "fr");
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    // The fixture had already loaded a table with this term, so getting the name back shows that
    // Load drops the old tables.
    EXPECT_EQ(Localization::Get("play"), "play");
}

TEST_F(LocalizationTest, LoadPicksTheRequestedLanguage) {
    Localization::Load(assetsDir, "fr");
    EXPECT_EQ(Localization::CurrentLanguage(), "fr");
    EXPECT_EQ(Localization::Get("play"), "Jouer");
    EXPECT_EQ(Localization::AvailableLanguages(), (std::vector<std::string>{"en", "fr"}));
}

// Returns a set, so order and repeats don't matter: "{2}/{1}/{0}" and "{0}-{1}-{2}" give the same
// result.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    static const std::regex place(R"(\{[0-9]+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), place); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST(ShippedTermTablesTest, EveryLanguageTranslatesEveryEnglishTermWithTheSamePlaces) {
    std::string folder = std::string(PLANKORA_TEST_ASSETS) + "/i18n";
    auto read = [&](const std::string& language) {
        std::ifstream in(folder + "/" + language + ".json");
        return nlohmann::json::parse(in);
    };
    auto english = read("en");
    ASSERT_TRUE(english.is_object());
    // An empty or cut-down English table would let the loops below pass with little or nothing
    // compared.
    ASSERT_GE(english.size(), 10u);
    size_t languages = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        std::string language = file.path().stem().string();
        if (language == "en") continue;
        ++languages;
        SCOPED_TRACE(language);
        auto table = read(language);
        for (auto it = english.begin(); it != english.end(); ++it) {
            SCOPED_TRACE(it.key());
            // Stops at a missing term, because indexing the table with an unknown key would insert
            // a null, and reading that as text would throw.
            ASSERT_TRUE(table.contains(it.key()));
            ASSERT_TRUE(table[it.key()].is_string());
            EXPECT_EQ(Placeholders(table[it.key()].get<std::string>()), Placeholders(it.value().get<std::string>()));
        }
        // With every English term found above, equal sizes leave no room for extra ones.
        EXPECT_EQ(table.size(), english.size()) << "terms that English lacks";
    }
    EXPECT_GE(languages, 1u);
}

}  // namespace
