/*
 * Checks that asset text can be read only through paths that stay in the assets folder. The
 * fixture writes one file inside it, one outside, and a link in levels that leads to the outside
 * one.
 */
#include <filesystem>

#include "NetFixture.h"
#include "engine/assets/Assets.h"

using engine::Assets;

namespace {

class AssetsTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        WriteFile(assetsDir + "/levels/step1.json", "[\"a\"]");
        WriteFile(root + "/secret.txt", "outside");
        std::filesystem::create_symlink(root + "/secret.txt", assetsDir + "/levels/link.txt");
    }
};

TEST_F(AssetsTest, ReadsFilesInsideTheAssetsFolder) {
    EXPECT_EQ(Assets::ReadText("levels/step1.json").value_or(""), "[\"a\"]");
    EXPECT_EQ(Assets::ReadText("./levels/./step1.json").value_or(""), "[\"a\"]");
    EXPECT_FALSE(Assets::ReadText("levels/none.json").has_value());
    EXPECT_FALSE(Assets::ReadText("levels").has_value()) << "a folder is not a text";
}

TEST_F(AssetsTest, RefusesPathsThatLeaveTheAssetsFolder) {
    // The link's path looks like an inside one and only its target is not, so comparing the path's
    // text alone would accept it.
    for (std::string path : {"../secret.txt", "levels/../../secret.txt", "/etc/hostname", "", "levels/link.txt",
                             "..", "levels/.."}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Assets::ReadText(path).has_value());
        EXPECT_FALSE(Assets::Resolve(path).has_value());
    }
}

}  // namespace
