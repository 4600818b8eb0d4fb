#include <gtest/gtest.h>

#include <set>

#include "foundation/FoundationFixture.h"
#include "meta/LiveEventPopupKit.h"

namespace {

class LiveEventKitTest : public FoundationTest {};

// Opponents' skins come from the first 15 of the table, and never from beyond a shorter one; a saved
// index outside the table shows skin 0.
TEST_F(LiveEventKitTest, SkinIndicesStayInsideTheSkinTable) {
    PlaceCore();
    Frames(1);
    auto& skins = config->screwDataScript.allScrewSkin;
    ASSERT_GE(skins.size(), 15u);
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) drawn.insert(LiveEventPopupKit::DrawSkinIndex());
    EXPECT_EQ(*drawn.begin(), 0);
    EXPECT_EQ(*drawn.rbegin(), 14);

    skins.resize(3);
    for (int i = 0; i < 100; ++i) EXPECT_LT(LiveEventPopupKit::DrawSkinIndex(), 3);
    for (int bad : {-1, 3, 99}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(LiveEventPopupKit::SkinAt(bad), skins[0]);
    }
    EXPECT_EQ(LiveEventPopupKit::SkinAt(2), skins[2]);
    data->dataSaved.currentScrewSkin = 7;
    EXPECT_EQ(LiveEventPopupKit::SelectedSkin(), skins[0]);
}

}  // namespace
