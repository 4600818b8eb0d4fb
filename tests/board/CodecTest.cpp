/*
 * Covers the two text codecs behind board and configuration data. StringToolbox converts between
 * bytes, Base64 and zlib streams and answers malformed input with an empty optional.
 * ZipDataToolbox reads and writes JSON for a data type, and there blank text gives an empty
 * optional while text of the wrong shape throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ConfigRemoteLevelData.h"
#include "board/StringToolbox.h"
#include "board/ZipDataToolbox.h"

using Velk::Common::Utils::StringToolbox;

TEST(StringToolboxTest, EncodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"},
                                                         {"abcd", "YWJjZA=="}, {"Plankora!", "UGxhbmtvcmEh"}};
    for (auto [text, base64] : cases) {
        EXPECT_EQ(StringToolbox::Base64EncodeString(text), base64) << text;
        EXPECT_EQ(StringToolbox::Base64DecodeString(base64).value_or("<refused>"), text) << base64;
    }
}

TEST(StringToolboxTest, DecodesEveryLengthBackAndKeepsZeroBytes) {
    // Lengths 0 to 9 take in each remainder modulo 3, and with it each amount of padding.
    for (size_t n = 0; n < 10; ++n) {
        std::vector<uint8_t> bytes;
        // Starts at 200 and wraps past 255: the third byte is 274 - 256 = 18, so both high and low
        // values are covered.
        for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(i * 37 + 200));
        EXPECT_EQ(StringToolbox::Base64DecodeByteArray(StringToolbox::Base64EncodeByteArray(bytes)), bytes) << n;
    }
    // Zero bytes are data here and must not end the result early.
    EXPECT_EQ(StringToolbox::Base64DecodeByteArray("YQAA"), (std::vector<uint8_t>{0x61, 0, 0}));
}

TEST(StringToolboxTest, RefusesMalformedBase64) {
    // Covers missing, misplaced and surplus padding, a character outside the alphabet and an
    // embedded line break.
    for (const char* bad : {"YQ=", "Y@==", "YQ==YQ==", "=AAA", "YQ=A", "YQ", "A===", "YW\nI="}) {
        EXPECT_FALSE(StringToolbox::Base64DecodeByteArray(bad).has_value()) << bad;
        EXPECT_FALSE(StringToolbox::Base64ZipDecodeString(bad).has_value()) << bad;
    }
}

TEST(StringToolboxTest, ZlibRoundTripsAndRefusesCorruptOrOversizedData) {
    std::string text = "{\"numberIron\": 3, \"holes\": []} with some UTF-8: \xC3\xA9\xE2\x82\xAC";
    EXPECT_EQ(StringToolbox::Base64ZipDecodeString(StringToolbox::Base64ZipEncodeString(text)), text);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(StringToolbox::Decompress(StringToolbox::Compress(bytes)), bytes);

    std::vector<uint8_t> packed = StringToolbox::Compress(bytes);
    // Half a stream must be refused, not returned as the part that could be unpacked.
    std::vector<uint8_t> truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    EXPECT_FALSE(StringToolbox::Decompress(truncated).has_value());
    std::vector<uint8_t> garbage = {0x78, 0x9c, 0xff, 0xff, 0x00, 0x12};
    EXPECT_FALSE(StringToolbox::Decompress(garbage).has_value());
    // A small stream that inflates far beyond the cap is refused instead of filling memory.
    std::vector<uint8_t> zeros(1 << 20, 0);
    // One megabyte is 16 times the 64 KiB cap passed here; the next line unpacks the same data
    // under the default limit.
    EXPECT_FALSE(StringToolbox::Decompress(StringToolbox::Compress(zeros), 64 * 1024).has_value());
    EXPECT_EQ(StringToolbox::Decompress(StringToolbox::Compress(zeros))->size(), zeros.size());
}

TEST(ZipDataToolboxTest, WritesIndentedJsonAndReadsItBackInOrder) {
    ConfigRemoteLevelData config;
    // Level 4 stands before level 1, so a reader or writer that sorted the list would fail the
    // comparison.
    config.configRemoteLevels = std::vector<ConfigRemoteLevelModel>{{4, 2, false, ""}, {1, 0, true, "Step1_Level_99"}};
    std::string text = ZipDataToolbox::GetZipJsonData(config);
    // The line break and two spaces pin the indentation.
    EXPECT_NE(text.find("\n  \"configRemoteLevels\""), std::string::npos) << text;
    auto back = ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, config);
}

TEST(ZipDataToolboxTest, EmptyTextIsNoneAndBadTextIsAnError) {
    EXPECT_FALSE(ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>("").has_value());
    EXPECT_FALSE(ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>("  \n").has_value());
    EXPECT_THROW(ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>("not json"), ZipDataToolbox::Error);
    EXPECT_THROW(ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>("[1, 2]"), ZipDataToolbox::Error);
    EXPECT_THROW(ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>(R"({"configRemoteLevels": [{"levelRuntime": "x"}]})"),
                 ZipDataToolbox::Error);
    // An empty object is a valid configuration whose list is unset, which differs from blank text
    // giving no configuration.
    auto absent = ZipDataToolbox::LoadJsonData<ConfigRemoteLevelData>("{}");
    ASSERT_TRUE(absent.has_value());
    EXPECT_FALSE(absent->configRemoteLevels.has_value());
}
