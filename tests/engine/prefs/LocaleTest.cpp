/*
 * Checks that preferences, JSON records and settings write and read numbers with a decimal point
 * while the process locale uses a comma. The fixture swaps the global C++ locale before each test,
 * puts the old one back afterwards and clears the engine's static stores. The first test proves
 * that the swap really affects streams; without that the others would show nothing.
 */
#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "PrefsTestSupport.h"

namespace {

// A process locale that writes 1234.5 as "1.234,5", as many players' devices do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character value 3 means groups of three digits, so 1234.5 gets one separator.
    std::string do_grouping() const override { return "\3"; }
};

struct Numbers {
    double stamp = 0;
    float revenue = 0;
    int count = 0;
};
JSON_RECORD(Numbers, stamp, revenue, count)

class LocaleTest : public testing::Test {
protected:
    // The locale takes ownership of the facet, so nothing deletes it here; global() returns the
    // locale it replaces.
    void SetUp() override { previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal)); }
    void TearDown() override {
        std::locale::global(previous);
        engine::PlayerPrefs::Reset();
        engine::Settings::Clear();
    }
    std::locale previous;
    TempFolder folder;
};

TEST_F(LocaleTest, TheCommaLocaleIsInForce) {
    std::ostringstream text;
    text << 1234.5;
    EXPECT_EQ(text.str(), "1.234,5");
}

TEST_F(LocaleTest, PreferencesAreWrittenWithAPointAndLoadBackExactly) {
    const std::string path = folder / "prefs.json";
    engine::PlayerPrefs::Load(path);
    engine::PlayerPrefs::SetFloat("volume", 1234.5f);
    engine::PlayerPrefs::SetFloat("fraction", 0.1f);
    engine::PlayerPrefs::SetFloat("small", -1.5e-7f);
    engine::PlayerPrefs::SetInt("count", 1234567);
    ASSERT_TRUE(engine::PlayerPrefs::Save());

    const std::string text = ReadText(path);
    // No comma follows because volume comes last: members are written in key order, count,
    // fraction, small, volume.
    EXPECT_NE(text.find("\"volume\": 1234.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"fraction\": 0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"small\": -1.5e-07,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"count\": 1234567,"), std::string::npos) << text;

    engine::PlayerPrefs::Reset();
    engine::PlayerPrefs::Load(path);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("volume"), 1234.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("fraction"), 0.1f);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("small"), -1.5e-7f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("count"), 1234567);
}

TEST_F(LocaleTest, RecordsAreWrittenWithAPointAndReadBackExactly) {
    // The stamp has 14 significant digits, more than a float can hold, so a double narrowed on the
    // way would fail.
    const Numbers numbers{45123.456789012, 1234.5f, 1234567};
    const std::string text = engine::ToJsonText(numbers);
    EXPECT_EQ(text, R"({"stamp":45123.456789012,"revenue":1234.5,"count":1234567})");
    Numbers back;
    ASSERT_TRUE(engine::FromJsonText(text, back));
    EXPECT_EQ(back.stamp, numbers.stamp);
    EXPECT_EQ(back.revenue, numbers.revenue);
    EXPECT_EQ(back.count, numbers.count);
}

TEST_F(LocaleTest, SettingsReadNumbersWithAPoint) {
    // Set takes JSON text, so -9.81 is stored as a number, not a string.
    engine::Settings::Set("physics.gravity", "-9.81");
    EXPECT_EQ(engine::Settings::GetFloat("physics.gravity"), -9.81f);
    EXPECT_EQ(engine::Settings::GetJson("physics"), R"({"gravity":-9.81})");
}

}  // namespace
