/*
 * Checks the static helpers against worked values: labels, angles, enumerations, lists,
 * preferences, time, child objects and component copies. The suites up to the country codes are
 * plain TEST cases that call a helper and compare the result. The suite after them runs on
 * FoundationTest, because its helpers work with stored preferences, the fixture's clock and live
 * game objects. In those tests a removal may need a Frames call before its effect can be seen, so
 * the order of frames and expectations matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "foundation/BgSkinScriptable.h"
#include "foundation/GameHelper.h"
#include "foundation/MyConst.h"
#include "foundation/RewardTypes.h"

namespace {

using engine::Vector3;

TEST(GameHelperFormatTest, TimeAndNumberLabels) {
    struct Case {
        std::string got;
        std::string expected;
    };
    // The labels cut off digits and never round up: 1234 gives 1.23K and 16777217 gives 16.77M,
    // not 16.78M. The suffix starts one below the round number, so 998 stays plain while 999
    // becomes 0.99K, and 999999 becomes 0.99M. M is the largest suffix here, even for nine
    // quintillion. FormatTimeMMSS lets minutes run past 59 (4000 = 66 * 60 + 40), whereas
    // FormatTime changes to hours at 3600 and shows a negative time as zero.
    const Case cases[] = {
        {GameHelper::FormatTimeMMSS(75), "01:15"},
        {GameHelper::FormatTimeMMSS(600), "10:00"},
        {GameHelper::FormatTimeMMSS(3599), "59:59"},
        {GameHelper::FormatTimeMMSS(4000), "66:40"},
        {GameHelper::FormatTimeMMSS(9), "00:09"},
        {GameHelper::FormatTimeMMSS(0), "00:00"},
        {GameHelper::FormatTimeHHMMSS(3600), "01:00:00"},
        {GameHelper::FormatTimeHHMMSS(3661), "01:01:01"},
        {GameHelper::FormatTimeHHMMSS(36000), "10:00:00"},
        {GameHelper::FormatTimeHHMMSS(360000), "100:00:00"},
        {GameHelper::FormatTimeHHMMSS(4200), "01:10:00"},
        {GameHelper::FormatTime(3599), "59:59"},
        {GameHelper::FormatTime(3600), "01:00:00"},
        {GameHelper::FormatTime(-5), "00:00"},
        {GameHelper::FormatDDHH(50), "2:2"},
        {GameHelper::FormatDDHH(23), "0:23"},
        {GameHelper::FormatHHMM(125), "2H 5M"},
        {GameHelper::FormatHHMM(59), "0H 59M"},
        {GameHelper::ConvertNumber(0), "0"},
        {GameHelper::ConvertNumber(998), "998"},
        {GameHelper::ConvertNumber(999), "0.99K"},
        {GameHelper::ConvertNumber(1000), "1K"},
        {GameHelper::ConvertNumber(1050), "1.05K"},
        {GameHelper::ConvertNumber(1234), "1.23K"},
        {GameHelper::ConvertNumber(1500), "1.5K"},
        {GameHelper::ConvertNumber(10010), "10.01K"},
        {GameHelper::ConvertNumber(999998), "999.99K"},
        {GameHelper::ConvertNumber(999999), "0.99M"},
        {GameHelper::ConvertNumber(1050000), "1.05M"},
        {GameHelper::ConvertNumber(2000000), "2M"},
        {GameHelper::ConvertNumber(16777217), "16.77M"},
        {GameHelper::ConvertNumber(9000000000000000000LL), "9000000000000M"},
    };
    // EXPECT instead of ASSERT, so one wrong label does not hide the rows after it.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(GameHelperFormatTest, NumberLabelsIgnoreTheLocale) {
    // The global locale belongs to the whole process, so the previous one is kept for putting
    // back. The new locale object takes the facet over, which is why nothing here deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string k = GameHelper::ConvertNumber(1050);
    const std::string m = GameHelper::ConvertNumber(2500000);
    const std::string big = GameHelper::ConvertNumber(123);
    // Restored as soon as the three labels are taken, so neither the comparisons nor later tests
    // run with a decimal comma.
    std::locale::global(previous);
    EXPECT_EQ(k, "1.05K");
    EXPECT_EQ(m, "2.5M");
    EXPECT_EQ(big, "123");
}

TEST(GameHelperAngleTest, AnglesAndDistances) {
    // For the same pair of points the two helpers give results 180 degrees apart, -45 and 135.
    EXPECT_FLOAT_EQ(GameHelper::GetAngle(Vector3(0, 0), Vector3(1, 1)), -45.0f);
    EXPECT_FLOAT_EQ(GameHelper::GetAngleZero(Vector3(0, 0), Vector3(1, 1)), 135.0f);
    // With a single vector the length plays no part: (0, 2) is 90 degrees, and (-1, 0) is 180, not
    // -180.
    EXPECT_FLOAT_EQ(GameHelper::GetAngle(Vector3(0, 2)), 90.0f);
    EXPECT_FLOAT_EQ(GameHelper::GetAngle(engine::Vector2(-1, 0)), 180.0f);
    // The y values are ignored despite being 59 apart: sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_FLOAT_EQ(GameHelper::DistanceEtherY(Vector3(0, 50, 0), Vector3(3, -9, 4)), 5.0f);
    // Flipping negates x, keeps y and sets z to 0, so a depth in the input is lost.
    const auto flipped = GameHelper::FlipList({Vector3(1, 2, 3), Vector3(-4, 5, 6)});
    EXPECT_EQ(flipped, (std::vector<Vector3>{Vector3(-1, 2, 0), Vector3(4, 5, 0)}));
    EXPECT_EQ(GameHelper::SetColorAlpha(engine::Color(0.1f, 0.2f, 0.3f, 1), 0.5f), engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(GameHelperGenericTest, EnumerationsByNameNumberAndChance) {
    // Names match without regard to case, and text that matches no name falls back to NONE.
    EXPECT_EQ(GameHelper::ToEnum<RewardType>("golden_screw"), RewardType::GOLDEN_SCREW);
    EXPECT_EQ(GameHelper::ToEnum<BgPurchaseMethod>("Daily"), BgPurchaseMethod::DAILY);
    EXPECT_EQ(GameHelper::ToEnum<RewardType>(4), RewardType::GOLDEN_SCREW);
    EXPECT_EQ(GameHelper::ToEnum<RewardType>("nothing like it"), RewardType::NONE);
    std::map<RewardType, int> seen;
    // With six equally likely values, 600 draws give about 100 of each and a standard deviation
    // near 9. The bound of 50 is therefore more than five deviations away and should not fail by
    // chance.
    for (int i = 0; i < 600; ++i) ++seen[GameHelper::RandomEnum<RewardType>()];
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [value, count] : seen) EXPECT_GT(count, 50) << static_cast<int>(value);
}

TEST(GameHelperGenericTest, ListsShuffleCloneAndSearch) {
    std::vector<int> one{7};
    GameHelper::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> many(50);
    for (int i = 0; i < 50; ++i) many[i] = i;
    std::vector<int> shuffled = many;
    GameHelper::Shuffle(shuffled);
    // A fair shuffle returns 50 elements to their old order once in 50! runs, so this does not
    // fail by bad luck.
    EXPECT_NE(shuffled, many);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), many.begin()));
    int array[5] = {1, 2, 3, 4, 5};
    GameHelper::Shuffle(array);
    // The temporary vector lives until the end of the full expression, so its iterator stays valid
    // during the call.
    EXPECT_TRUE(std::is_permutation(array, array + 5, std::vector<int>{1, 2, 3, 4, 5}.begin()));
    const auto randomized = GameHelper::Randomize(many);
    EXPECT_TRUE(std::is_permutation(randomized.begin(), randomized.end(), many.begin()));
    // An absent value gives -1, and with duplicates the first index wins: 5 in {4, 5, 5} is at 1.
    EXPECT_EQ(GameHelper::GetIndex(std::vector<std::string>{}, std::string("a")), -1);
    EXPECT_EQ(GameHelper::GetIndex(std::vector<int>{4, 5, 5}, 5), 1);
    const int source[3] = {3, 1, 2};
    EXPECT_EQ(GameHelper::ArrayToList(source), (std::vector<int>{3, 1, 2}));

    // Counts its own cloning, so that a list built through Clone can be told from one that was
    // merely copied.
    struct Cloneable {
        int value = 0;
        int clones = 0;
        Cloneable Clone() const { return {value, clones + 1}; }
    };
    const auto cloned = Extensions::Clone(std::vector<Cloneable>{{1, 0}, {2, 0}});
    ASSERT_EQ(cloned.size(), 2u);
    EXPECT_EQ(cloned[1].value, 2);
    // A plain copy of the vector would leave this at 0.
    EXPECT_EQ(cloned[1].clones, 1);
    std::vector<RewardUnit> rewards{{RewardType::TICKET, 3}};
    auto deep = GameHelper::DeepClone(rewards);
    // Writing to the copy and then reading the source shows that the two share no elements.
    deep[0].quantity = 9;
    EXPECT_EQ(rewards[0].quantity, 3);

    int sum = 0;
    std::vector<int> values{1, 2, 3};
    // The callback gets a reference to each element: 1 + 2 + 3 = 6.
    Game::ExtensionMethods::ForEach<int>(&values, [&](int& v) { sum += v; });
    EXPECT_EQ(sum, 6);
    LogCapture log;
    // A null list and a null action each log one NullReferenceException and return, so the sum
    // stays at 6 and the count is 2.
    Game::ExtensionMethods::ForEach<int>(nullptr, [&](int& v) { sum += v; });
    Game::ExtensionMethods::ForEach<int>(&values, nullptr);
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(log.Count("NullReferenceException"), 2);
}

TEST(MyConstTest, TheCountryCodesAreTheDesignsList) {
    EXPECT_EQ(MyConst::COUNTRY_CODES.size(), 118u);
    EXPECT_EQ(MyConst::COUNTRY_CODES.front(), "MO");
    EXPECT_EQ(MyConst::COUNTRY_CODES.back(), "BR");
    EXPECT_EQ(MyConst::COUNTRY_CODES[6], "XK");
    // A set drops duplicates, so an equal size proves that no code occurs twice.
    EXPECT_EQ(std::set<std::string>(MyConst::COUNTRY_CODES.begin(), MyConst::COUNTRY_CODES.end()).size(), 118u);
    EXPECT_EQ(MyConst::firstOpen, "1stOpen");
    EXPECT_EQ(MyConst::KEY_WIN_LEVEL5_1st, "winlv1st");
}

class GameHelperSceneTest : public FoundationTest {};

TEST_F(GameHelperSceneTest, PreferenceShortcutsStoreTheirDefaults) {
    EXPECT_EQ(GameHelper::PlayerPref_int_one("a"), 1);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("a"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("a", 0), 1);
    EXPECT_EQ(GameHelper::PlayerPref_int("b", 4), 4);
    // The first call stored 4, so the default of 9 is ignored from then on.
    EXPECT_EQ(GameHelper::PlayerPref_int("b", 9), 4);
    EXPECT_EQ(GameHelper::PlayerPref_string_num("c"), "0");
    EXPECT_EQ(GameHelper::PlayerPref_string("d"), "");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("d"));
    EXPECT_FLOAT_EQ(GameHelper::PlayerPref_float("e", 2.5f), 2.5f);
    // The change is added to the stored value, and a missing key counts as 0: 0 + 3 - 1 = 2.
    GameHelper::PlayerPrefChange_Int("f", 3);
    GameHelper::PlayerPrefChange_Int("f", -1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("f", 0), 2);
}

TEST_F(GameHelperSceneTest, TimeCountsFromTheEpochOnTheLocalClock) {
    // Ten seconds into 2 March 2023 gives 86400 + 10, so counting starts at local midnight on 1
    // March 2023, which is day 0.
    clock->SetLocal(2023, 3, 2, 0, 0, 10);
    EXPECT_EQ(GameHelper::CurrentTimeInSecond(), 86410);
    EXPECT_EQ(GameHelper::GetDayNow(), 1);
}

TEST_F(GameHelperSceneTest, ChildrenAreListedAndRemoved) {
    auto* parent = engine::GameObject::Create("parent");
    for (const char* name : {"a", "b", "c"}) engine::GameObject::Create(name, parent->transform());
    const auto children = GameHelper::GetAllChilds(parent->transform());
    ASSERT_EQ(children.size(), 3u);
    // The children come in the order they were created.
    EXPECT_EQ(children[2]->name, "c");
    GameHelper::RemoveAllChild(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 3);  // at the end of the frame
    Frames(1);
    EXPECT_EQ(parent->transform()->childCount(), 0);

    for (const char* name : {"d", "e"}) engine::GameObject::Create(name, parent->transform());
    // This variant removes the children at once, so the count is 0 without a frame in between.
    GameHelper::RemoveAllChildOnEditor(parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 0);
    Frames(1);
    // The lookup shows that the objects have left the scene and were not just detached from their
    // parent.
    EXPECT_EQ(engine::GameObject::Find("d"), nullptr);
}

TEST_F(GameHelperSceneTest, FlipsAndPositions) {
    auto* t = engine::GameObject::Create("t")->transform();
    t->SetLocalScale({-2, 3, 1});
    // Only the sign of x changes, never its size. A direction of 0 counts as positive, so -2
    // becomes 2.
    GameHelper::FlipX(t, 0);
    EXPECT_EQ(t->localScale().x, 2);
    GameHelper::FlipX(t, -1);
    EXPECT_EQ(t->localScale().x, -2);
    GameHelper::FlipX(t);
    EXPECT_EQ(t->localScale().x, 2);
    GameHelper::SetLocalPosZ(t, 7);
    EXPECT_EQ(t->localPosition().z, 7);
}

// Shape holds the copied state, while Square and Round add nothing to it. Only the run-time type
// can therefore tell the two apart.
class Shape : public engine::Component {
public:
    int size = 0;
    void CopyFrom(const Shape& other) { size = other.size; }
};
class Square : public Shape {};
class Round : public Shape {};

TEST_F(GameHelperSceneTest, ComponentCopiesNeedTheSameRunTimeType) {
    auto* a = Place<Square>("a");
    auto* b = Place<Square>("b");
    auto* c = Place<Round>("c");
    b->size = 4;
    // Both calls use Shape as the static type. Two Squares match and the target is returned; a
    // Square and a Round give null and a log entry.
    EXPECT_EQ(GameHelper::GetCopyOf<Shape>(a, b), a);
    EXPECT_EQ(a->size, 4);
    LogCapture log;
    EXPECT_EQ(GameHelper::GetCopyOf<Shape>(a, c), nullptr);
    EXPECT_EQ(log.Count("does not match the type"), 1);

    auto* target = engine::GameObject::Create("target");
    Square* copy = GameHelper::CopyComponent<Square>(b, target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->size, 4);
    EXPECT_EQ(GameHelper::CopyComponent<Square>(a, target), copy);  // reuses the one there
    // AddComponent adds a new component even though a Square is already there, which makes two
    // with the one from CopyComponent.
    EXPECT_EQ(GameHelper::AddComponent<Square>(target, b)->size, 4);
    EXPECT_EQ(target->GetComponents<Square>().size(), 2u);
}

TEST_F(GameHelperSceneTest, CircleCollidersAreCopiedOnto) {
    auto* from = engine::GameObject::Create("from");
    from->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    from->AddComponent<engine::CircleCollider2D>()->SetRadius(0.7f);
    auto* to = engine::GameObject::Create("to");
    // Every circle collider is carried over, in order, not just the first one that a single lookup
    // would find.
    GameHelper::CopyCollider2d(from, to);
    const auto copies = to->GetComponents<engine::CircleCollider2D>();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FLOAT_EQ(copies[0]->radius(), 0.3f);
    EXPECT_FLOAT_EQ(copies[1]->radius(), 0.7f);
}

}  // namespace
