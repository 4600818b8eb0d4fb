/*
 * Checks how a locale string becomes a two-letter region, and which source wins when a setting and
 * several environment variables are present. The table test feeds strings straight to the static
 * parser, while the fixture tests go through GetRegion and the service registry. Those answers
 * depend on the process environment, so the fixture clears the three locale variables before a
 * test and restores them afterwards. Steps within a test build on each other, because a variable
 * or setting made earlier stays in force.
 */
#include <cstdlib>
#include <optional>

#include "PlatformFixture.h"
#include "platform/LocalDeviceRegion.h"
#include "platform/PlatformServices.h"
#include "platform/ScriptedDeviceRegion.h"

using platform::LocalDeviceRegion;

namespace {

TEST(DeviceRegionLocaleTest, TwoLetterTerritoryOfTheLocale) {
    struct Case {
        const char* locale;
        const char* region;
    };
    // The region comes back in upper case, so fr_ca gives CA. A territory that is not exactly two
    // ASCII letters gives an empty string, as en_USA and en_1A show.
    const Case cases[] = {
        {"de_DE.UTF-8", "DE"}, {"en_US", "US"},      {"vi_VN.utf8", "VN"},    {"sr_RS@latin", "RS"},
        {"fr_ca.UTF-8", "CA"}, {"pt-BR", "BR"},      {"ja_JP.eucJP@x", "JP"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},        {"de", ""},              {"en_USA.UTF-8", ""},
        {"en_U", ""},          {"en_1A", ""},        {"", ""},                {"_", ""},
        {"en_.UTF-8", ""},     {"zh_Hans_CN", ""},   {"en_\xc3\xa9X", ""},    {".UTF-8_DE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LocalDeviceRegion::RegionFromLocale(c.locale), c.region);
    }
}

// Sets the locale variables for one test and puts the old values back.
class DeviceRegionTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            // Unset is kept as nullopt, apart from set but empty, so TearDown can bring back
            // either state.
            saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < NAMES.size(); ++i) {
            if (saved[i])
                setenv(NAMES[i], saved[i]->c_str(), 1);
            else
                unsetenv(NAMES[i]);
        }
        PlatformTest::TearDown();
    }
    static constexpr std::array<const char*, 3> NAMES = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(DeviceRegionTest, SettingComesFirstThenTheLocaleVariablesInOrder) {
    LocalDeviceRegion region;
    EXPECT_EQ(region.GetRegion(), "") << "nothing set";

    setenv("LANG", "vi_VN.UTF-8", 1);
    EXPECT_EQ(region.GetRegion(), "VN");
    setenv("LC_CTYPE", "fr_FR.UTF-8", 1);
    EXPECT_EQ(region.GetRegion(), "FR");
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(region.GetRegion(), "FR") << "an empty variable does not count";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(region.GetRegion(), "") << "the first variable set decides, even without a region";

    // The value is JSON text, hence the inner quotes. It wins over LC_ALL, which is still C here.
    engine::Settings::Set("device_region", "\"jp\"");
    EXPECT_EQ(region.GetRegion(), "JP");
    engine::Settings::Set("device_region", "\"JPN\"");
    EXPECT_EQ(region.GetRegion(), "") << "a bad setting gives no region rather than a wrong one";
}

TEST_F(DeviceRegionTest, ServicesAnswerThroughTheInstalledDouble) {
    auto scripted = std::make_shared<platform::ScriptedDeviceRegion>("GB");
    platform::PlatformServices::SetDeviceRegion(scripted);
    EXPECT_EQ(platform::PlatformServices::DeviceRegion().GetRegion(), "GB");
    EXPECT_EQ(scripted->lookups, 1);
    // Without the double the registry answers from the environment again, where only LANG is set.
    platform::PlatformServices::SetDeviceRegion(nullptr);
    setenv("LANG", "de_AT.UTF-8", 1);
    EXPECT_EQ(platform::PlatformServices::DeviceRegion().GetRegion(), "AT");
}

}  // namespace
