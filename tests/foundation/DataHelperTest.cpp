/*
 * Tests the lookup tables of the data helper: looks by country, purchase packs by id, and the
 * country list. The tables are filled as soon as the component is added, so a test can overwrite
 * them right after PlaceHelper without running a frame. The country list differs, since a separate
 * loader fills it on the first frame and needs the other managers in place.
 */
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "PoolsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "foundation/CountryLookup.h"
#include "foundation/DataHelper.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"

namespace {

class DataHelperTest : public PoolsTest {
protected:
    DataHelper* PlaceHelper() {
        helper = engine::GameObject::Create("DataHelper")->AddComponent<DataHelper>();
        return helper;
    }
    DataHelper* helper = nullptr;
};

TEST_F(DataHelperTest, ACountryTakesTheFirstLookNamingItOrOneOfTheFirstFive) {
    PlaceHelper();
    // One entry may name several countries, split by a comma. FR occurs twice to show that the
    // earlier one wins, and JP stands sixth to show that a named match is sought beyond the first
    // five.
    helper->dataCountryScrew.assetScrews = {{"US", "a"}, {"GB,IE", "b"}, {"FR", "c"}, {"DE", "d"},
                                            {"VN", "e"}, {"JP", "f"},    {"FR", "g"}};
    struct Case {
        const char* country;
        const char* look;
    };
    const Case named[] = {{"US", "a"}, {"IE", "b"}, {"GB", "b"}, {"FR", "c"}, {"JP", "f"}};
    for (const Case& c : named) EXPECT_EQ(helper->GetAssetScrewByCountry(c.country).sprSkrew, c.look) << c.country;

    // No entry (or no code): one of the first five, each of them in turn over enough draws.
    for (const char* country : {"BR", ""}) {
        std::set<std::string> seen;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            // Fixed seeds make the draws repeatable. With 200 of them, missing one of five looks
            // by chance is next to impossible, and f or g would show up if the range were too
            // wide.
            engine::Random::SeedForRun(seed);
            seen.insert(helper->GetAssetScrewByCountry(country).sprSkrew);
        }
        EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c", "d", "e"})) << country;
    }

    // A short or empty table gives what it has, never an index past its end.
    helper->dataCountryScrew.assetScrews = {{"US", "a"}, {"GB", "b"}};
    // With two entries the draw has to shrink to the table size; a fixed range of five would run
    // past the end.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        engine::Random::SeedForRun(seed);
        const std::string look = helper->GetAssetScrewByCountry("BR").sprSkrew;
        EXPECT_TRUE(look == "a" || look == "b") << look;
    }
    helper->dataCountryScrew.assetScrews.clear();
    // An empty table gives a default look, not an error.
    EXPECT_EQ(helper->GetAssetScrewByCountry("BR"), AssetScrew{});
}

TEST_F(DataHelperTest, TheShippedTablesLoadWhenTheHelperWakes) {
    PlaceHelper();
    EXPECT_GE(helper->dataCountryScrew.assetScrews.size(),
              static_cast<size_t>(CountryScrewDataScriptable::MIN_ENTRIES));
    ASSERT_FALSE(helper->dataIAP.iAPPacks.empty());
    const IAPPack& first = helper->dataIAP.iAPPacks.front();
    // Comparing addresses shows that the result points into the table itself, so replacing the
    // table would leave it dangling.
    EXPECT_EQ(helper->GetIapDataByID(first.id), &first);
    EXPECT_EQ(helper->GetIapDataByID(""), nullptr);
    std::string upper = first.id;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // An id without lower-case letters is unchanged by the loop and would rightly be found, so it
    // is left out.
    if (upper != first.id) EXPECT_EQ(helper->GetIapDataByID(upper), nullptr) << "ids match exactly";
}

TEST_F(DataHelperTest, TheCountryLoaderFillsTheCountryListInTableOrder) {
    engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
    engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    PlaceHelper();
    // Must be gone afterwards: the loader replaces the list.
    helper->dataCountry = {{"XX", "left from an earlier load"}};
    Test1* loader = engine::GameObject::Create("Test1")->AddComponent<Test1>();
    Frames(1);
    ASSERT_EQ(helper->dataCountry.size(), loader->datas.employees.size());
    ASSERT_GE(helper->dataCountry.size(), 240u);
    for (size_t i = 0; i < helper->dataCountry.size(); ++i) {
        EXPECT_EQ(helper->dataCountry[i].Code, loader->datas.employees[i].Code);
        EXPECT_EQ(helper->dataCountry[i].Name, loader->datas.employees[i].Name);
    }
    // The same load also fills the map in the game configuration, and both have to agree on a
    // name.
    EXPECT_EQ(GameConfig::instance->countryData.at(helper->dataCountry.front().Code), helper->dataCountry.front().Name);
}

}  // namespace
