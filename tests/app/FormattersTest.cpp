/*
 * Checks how translated labels get their text: the parameters that fill a term, the terms some
 * formatters choose themselves, and the moment the text is written. The fixture starts a small
 * scene with a canvas and a DataManager, then loads term tables written for the test, so the
 * expected strings do not depend on the game's own translations. Tests hang a formatter on a fresh
 * label, change its parameters, the saved data or the language, and read the label back. Some
 * formatters write within the call and others a moment after enabling, so the frames run between
 * steps matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/DataManager.h"
#include "foundation/CountryRecord.h"
#include "screens/common/DayText_Formatter.h"
#include "screens/common/Localize.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/PlayedTimeFormatter.h"
#include "screens/common/PurchaseStatus_Formatter.h"
#include "screens/common/TextAlert.h"
#include "screens/common/UnlockSpin_Formatter.h"
#include "screens/common/UserRank_Formatter.h"
#include "screens/home/FormHome.h"
#include "support/GameHarness.h"

namespace {

// Term tables of the tests' own, in two languages.
void WriteTables(const std::string& dir) {
    std::filesystem::create_directories(dir + "/i18n");
    std::ofstream(dir + "/i18n/en.json") << R"({
  "level": "Level {0}", "ratio": "{0}/{1}", "reversed": "{2}-{1}-{0}", "plain": "No places here",
  "bad": "Bad {x} and {3} stay", "open": "Open {0", "missing": "{0} of {1}", "time_left": "Ends in {0}",
  "hello": "Hello", "1_day_remains": "Last day!", "days_left": "{0} days left",
  "unlock_at_level_x": "Unlocks at level {0}", "spin_unlock_1_level": "1 more win", "spin_unlock_x_levels": "{0} more wins",
  "welcome": "Welcome!", "playerRank": "Rank #{0}", "day": "Day {0}", "played": "Played {0}", "toast": "Saved!",
  "toast2": "Joined!"
})";
    // French has just the two terms that the language change test reads.
    std::ofstream(dir + "/i18n/fr.json") << R"({"hello": "Bonjour", "level": "Niveau {0}"})";
}

class FormattersTest : public testing::Test {
protected:
    // The order matters: the scene is registered before Start opens it by name, and the tables are
    // on disk before Load reads them.
    void SetUp() override {
        engine::SceneManager::Register(0, "TextLab", [] {
            engine::UIFactory::CreateCanvas("Screen");
            engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        });
        GameHarness::Options options;
        options.registerGameScenes = false;
        h.Start("TextLab", options);
        // One folder per test: ctest runs the tests of this file in parallel processes.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        tables = testing::TempDir() + "plankora-home-terms-" + info->test_suite_name() + "-" + info->name();
        // Parameterized tests have slashes in their names, which would make nested folders:
        // "Cases/FormatTableTest" becomes "Cases_FormatTableTest". Slashes of the temp folder's
        // own path are kept by comparing positions within the string.
        for (char& c : tables)
            if (c == '/' && &c > &tables[testing::TempDir().size()]) c = '_';
        WriteTables(tables);
        engine::Localization::Load(tables, "en");
        h.Frames(1);
    }
    void TearDown() override {
        h.Stop();
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(tables, ec);
    }

    // The label starts empty, so a test can tell "not written yet" from a written text. It needs
    // the scene's "Screen" canvas.
    engine::Text* NewText(const std::string& name = "Label") {
        return engine::UIFactory::CreateText(h.Find("Screen")->transform(), name, "", 40, {0, 0}, {600, 100});
    }
    // Localize gets its term before F is added, so the term is already set when the formatter
    // arrives.
    template <class F>
    F* NewFormatter(const std::string& term) {
        engine::Text* text = NewText();
        text->gameObject()->AddComponent<Localize>()->SetTerm(term);
        return text->gameObject()->AddComponent<F>();
    }
    // A reference to the live record: what a test writes here is what the formatters read next.
    DataManager::Data& Data() { return DataManager::instance->dataSaved; }

    GameHarness h;
    std::string tables;
};

struct FormatCase {
    const char* term;
    std::vector<std::string> params;
    const char* expected;
};

class FormatTableTest : public FormattersTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTableTest, TranslationTakesItsParameters) {
    const FormatCase& c = GetParam();
    std::vector<std::string> p = c.params;
    // Attach takes three parameters, so short lists are padded with empty strings. The "missing"
    // case passes "3" and two empty ones, hence "3 of " with nothing after it.
    p.resize(3);
    LocalizeStringFormatter* f = LocalizeStringFormatter::Attach(NewText(), c.term, p[0], p[1], p[2]);
    // No frame runs in between: Attach itself must have written the text.
    EXPECT_EQ(f->localizedTmp->text(), c.expected);
}

// These values are built when the tests are registered, before a fixture runs, so
// ConvertTimeToString has to work without a started game. An unknown term shows its own name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTableTest,
    testing::Values(FormatCase{"level", {"5"}, "Level 5"}, FormatCase{"ratio", {"7", "10"}, "7/10"},
                    FormatCase{"reversed", {"a", "b", "c"}, "c-b-a"}, FormatCase{"plain", {"x", "y"}, "No places here"},
                    // Bad places stay as written instead of failing the whole text.
                    FormatCase{"bad", {"1"}, "Bad {x} and {3} stay"}, FormatCase{"open", {"1"}, "Open {0"},
                    FormatCase{"missing", {"3"}, "3 of "},
                    FormatCase{"time_left", {FormHome::ConvertTimeToString(3725)}, "Ends in 01:02:05"},
                    // A time already past reads as zero, never as negative parts.
                    FormatCase{"time_left", {FormHome::ConvertTimeToString(-65)}, "Ends in 00:00:00"},
                    FormatCase{"unknown_term", {"1"}, "unknown_term"}));

struct TimeCase {
    int seconds;
    const char* withHours;
    const char* noHour;
};

// The first form pads hours to two digits and keeps them at zero; the second drops them below one
// hour and does not pad them. So 3599 gives 00:59:59 and 59:59, while 3600 gives 01:00:00 and
// 1:00:00. Hours do not wrap into days: 360000 s is 100 hours.
TEST(HomeTimeTextTest, CountdownTexts) {
    const TimeCase cases[] = {
        {3725, "01:02:05", "1:02:05"}, {65, "00:01:05", "01:05"},      {0, "00:00:00", "00:00"},
        {9, "00:00:09", "00:09"},      {36000, "10:00:00", "10:00:00"}, {360000, "100:00:00", "100:00:00"},
        {-65, "00:00:00", "00:00"},    {-1, "00:00:00", "00:00"},
        // An hour of skip-ads time as it starts, and a second later.
        {3600, "01:00:00", "1:00:00"}, {3599, "00:59:59", "59:59"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(FormHome::ConvertTimeToString(c.seconds), c.withHours) << c.seconds;
        EXPECT_EQ(FormHome::ConvertTimeNoHourToString(c.seconds), c.noHour) << c.seconds;
    }
}

TEST_F(FormattersTest, EmptyTermKeepsTheTermAndRefreshesTheParameters) {
    LocalizeStringFormatter* f = LocalizeStringFormatter::Attach(NewText(), "ratio", "1", "2");
    f->SetAllParam("3", "");
    EXPECT_EQ(f->Term(), "ratio");
    EXPECT_EQ(f->localizedTmp->text(), "3/2") << "the second parameter keeps its value";
    // A term that is given replaces the old one; "Level {0}" has one place, so the "5" is not
    // shown.
    f->SetAllParam("4", "5", "level");
    EXPECT_EQ(f->localizedTmp->text(), "Level 4");
}

TEST_F(FormattersTest, LanguageChangeReachesEnabledFormattersOnly) {
    LocalizeStringFormatter* on = LocalizeStringFormatter::Attach(NewText("On"), "hello");
    LocalizeStringFormatter* off = LocalizeStringFormatter::Attach(NewText("Off"), "level", "2");
    h.Frames(1);
    off->SetEnabled(false);
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage("fr"));
    EXPECT_EQ(on->localizedTmp->text(), "Bonjour");
    EXPECT_EQ(off->localizedTmp->text(), "Level 2");
    // Enabling catches up with the language missed while disabled, at once and with the parameter
    // "2" kept.
    off->SetEnabled(true);
    EXPECT_EQ(off->localizedTmp->text(), "Niveau 2");
    engine::Localization::SetCurrentLanguage("en");
}

// The term passed is "days_left" both times; the value "1" makes the formatter switch to
// "1_day_remains".
TEST_F(FormattersTest, PurchaseStatusReadsOneAsTheLastDay) {
    auto* f = NewFormatter<PurchaseStatus_Formatter>("days_left");
    h.Frames(1);
    f->SetAllParam("3", "days_left");
    EXPECT_EQ(f->localizedTmp->text(), "3 days left");
    f->SetAllParam("1", "days_left");
    EXPECT_EQ(f->localizedTmp->text(), "Last day!");
}

// The saved level counts from 0, so index 2 is level 3. Below it the count is ignored, and "7"
// still reads "Unlocks at level 3"; from there on the count picks the singular or plural term.
TEST_F(FormattersTest, UnlockSpinFollowsTheLevelAndTheCount) {
    struct Case {
        int level;
        const char* param;
        const char* expected;
    };
    const Case cases[] = {{0, "7", "Unlocks at level 3"}, {1, "1", "Unlocks at level 3"},
                          {2, "1", "1 more win"},          {5, "4", "4 more wins"}};
    auto* f = NewFormatter<UnlockSpin_Formatter>("");
    h.Frames(1);
    for (const Case& c : cases) {
        Data().level = c.level;
        f->SetAllParam(c.param, "ignored_term");
        EXPECT_EQ(f->localizedTmp->text(), c.expected) << "level index " << c.level;
    }
}

TEST_F(FormattersTest, UserRankWelcomesUntilARankingIsCached) {
    Data().userRank = 4;
    auto* f = NewFormatter<UserRank_Formatter>("");
    h.Frames(1);
    EXPECT_EQ(f->localizedTmp->text(), "") << "written 0.02 s after enabling";
    h.Advance(0.05f);
    EXPECT_EQ(f->localizedTmp->text(), "Welcome!");
    // One cached record, even a default one, ends the welcome. The rank was 4 all along, and the
    // label changes when UpdateLocalizedText is called.
    Data().countryRecordsScore.push_back(CountryRecord{});
    f->UpdateLocalizedText();
    EXPECT_EQ(f->localizedTmp->text(), "Rank #4");
}

TEST_F(FormattersTest, DayAndPlayedTimeWriteWhenTheirDataAsks) {
    auto* day = NewFormatter<DayText_Formatter>("day");
    // Setting the parameter after the component is added still works, because the day text is
    // written a moment later.
    day->param1 = "12";
    auto* played = NewFormatter<PlayedTimeFormatter>("played");
    h.Frames(1);
    EXPECT_EQ(day->localizedTmp->text(), "");
    h.Advance(0.05f);
    EXPECT_EQ(day->localizedTmp->text(), "Day 12");
    EXPECT_EQ(played->localizedTmp->text(), "") << "nothing on enable";
    played->SetPlayedTime("02:15");
    EXPECT_EQ(played->localizedTmp->text(), "Played 02:15");
}

// The second toast starts 0.5 s after the first. At about 1.6 s the first has passed its 1.5 s and
// the second is about 1.1 s old; another 0.5 s ends that one too.
TEST_F(FormattersTest, ToastsShowTheirTermAndRemoveThemselves) {
    TextAlert::Ins()->PushAlert("toast");
    h.Advance(0.5f);
    TextAlert::Ins()->PushAlert("toast2");
    h.Frames(1);
    engine::Transform* container = TextAlert::Ins()->transContainer.get();
    ASSERT_NE(container, nullptr);
    std::vector<std::string> shown;
    // Toasts already asked to be destroyed are skipped, so the list holds the live ones, oldest
    // first.
    for (engine::Transform* t : container->children())
        if (!t->gameObject()->IsDestroyRequested())
            shown.push_back(t->gameObject()->GetComponentInChildren<engine::Text>()->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"Saved!", "Joined!"}));
    h.Advance(1.1f);
    EXPECT_EQ(container->childCount(), 1) << "the first one went after 1.5 s";
    h.Advance(0.5f);
    EXPECT_EQ(container->childCount(), 0);
}

}  // namespace
