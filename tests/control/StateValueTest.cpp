/*
 * Pins down the binary form of StateValue from both directions. One shared example, three entries
 * in 26 bytes, is encoded and compared byte for byte, then decoded and compared as a value, so
 * that the two directions cannot drift apart together. Smaller tests fix the empty value, negative
 * ids, non-zero flag bytes and trailing bytes. The parameterised table then gives Decode headers
 * whose count or selection may not fit the bytes that follow, and checks both the verdict and what
 * was read.
 */
#include "control/StateValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Items 100 (shown stripe, selected), 101 (hidden stripe), 102 (shown button).
const Bytes kStripeHiddenStripeAndButton = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
                        0x64, 0x00, 0x00, 0x00, 0x00, 0x01,             //
                        0x65, 0x00, 0x00, 0x00, 0x00, 0x00,             //
                        0x66, 0x00, 0x00, 0x00, 0x01, 0x01};

StateValue StripeHiddenStripeAndButton() {
    StateValue v;
    v.selectedIndex = 0;
    // Each entry is id, inButtonBar, visible, the order in which the bytes are stored.
    v.entries = {{100, false, true}, {101, false, false}, {102, true, true}};
    return v;
}

TEST(StateValue, EncodesAStripeAHiddenStripeAndAButtonByteForByte) {
    EXPECT_EQ(StripeHiddenStripeAndButton().Encode(), kStripeHiddenStripeAndButton);
}

TEST(StateValue, EncodesAnEmptyControlAsEightBytes) {
    EXPECT_EQ(StateValue{}.Encode(), (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(StateValue, EncodesNegativeIdsAsTwosComplement) {
    StateValue v;
    // selectedIndex keeps its default, hence the four 0xFF bytes after the count; the id -2 then
    // follows as FE FF FF FF.
    v.entries = {{-2, true, false}};
    EXPECT_EQ(v.Encode(), (Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0}));
}

TEST(StateValue, DecodesWhatItEncodes) {
    auto decoded = StateValue::Decode(kStripeHiddenStripeAndButton);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, StripeHiddenStripeAndButton());
}

TEST(StateValue, AnyNonZeroFlagByteReadsAsSet) {
    Bytes b = kStripeHiddenStripeAndButton;
    // Entry i starts at 8 + 6 * i with its flags at +4 and +5, so these are 8 + 4 = 12 and 14 + 5
    // = 19.
    b[12] = 0x80; // id 100's inButtonBar
    b[19] = 0xFF; // id 101's visible
    auto decoded = StateValue::Decode(b);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->entries[0].inButtonBar);
    EXPECT_TRUE(decoded->entries[1].visible);
}

TEST(StateValue, IgnoresBytesAfterTheLastEntry) {
    Bytes b = kStripeHiddenStripeAndButton;
    b.insert(b.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x01});
    auto decoded = StateValue::Decode(b);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, StripeHiddenStripeAndButton());
}

// Takes unsigned values so that a case can spell the exact bit pattern, such as 0xFFFFFFFE for a
// selection of -2. The count is not compared with rest.
Bytes WithHeader(std::uint32_t count, std::uint32_t selected, Bytes rest = {}) {
    Bytes b;
    for (std::uint32_t v : {count, selected})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

struct DecodeCase {
    const char* name;
    Bytes bytes;
    bool ok;
    std::size_t entries;
};

const Bytes kOneEntry = {0x64, 0, 0, 0, 0, 1};

// The two large counts aim at the size calculation: 0x2AAAAAAB * 6 is 2^32 + 2, which in 32 bits
// would wrap to 2 and seem to fit the six bytes present.
const DecodeCase kDecodeCases[] = {
    {"empty", {}, false, 0},
    {"sevenBytes", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF}, false, 0},
    {"emptyControl", WithHeader(0, 0xFFFFFFFF), true, 0},
    {"countZeroWithSelection", WithHeader(0, 0), false, 0},
    {"negativeCountIsNoEntries", WithHeader(0xFFFFFFFF, 0xFFFFFFFF), true, 0},
    {"entryCutShort", WithHeader(1, 0, {0x64, 0, 0, 0, 0}), false, 0},
    {"countAnnouncesMore", WithHeader(2, 0, kOneEntry), false, 0},
    {"hugeCountNoOverflow", WithHeader(0x7FFFFFFF, 0, kOneEntry), false, 0},
    {"countOverflowingSixfold", WithHeader(0x2AAAAAAB, 0, kOneEntry), false, 0},
    {"selectionPastTheEnd", WithHeader(1, 1, kOneEntry), false, 0},
    {"selectionBelowMinusOne", WithHeader(1, 0xFFFFFFFE, kOneEntry), true, 1},
    {"selectionHugeNegative", WithHeader(1, 0x80000000, kOneEntry), true, 1},
    {"oneEntryNoSelection", WithHeader(1, 0xFFFFFFFF, kOneEntry), true, 1},
    {"oneEntrySelected", WithHeader(1, 0, kOneEntry), true, 1},
};

class StateValueDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(StateValueDecode, AcceptsOnlyCompleteValues) {
    const DecodeCase& c = GetParam();
    auto decoded = StateValue::Decode(c.bytes);
    ASSERT_EQ(decoded.has_value(), c.ok);
    // Bytes 4 to 7 can be read here because each accepted row has at least the full eight-byte
    // header.
    if (decoded) {
        EXPECT_EQ(decoded->entries.size(), c.entries);
        // Any negative selection reads as none, and is written back as -1.
        const auto stored = static_cast<std::int32_t>(c.bytes[4] | c.bytes[5] << 8 | c.bytes[6] << 16 |
                                                      static_cast<std::uint32_t>(c.bytes[7]) << 24);
        EXPECT_EQ(decoded->selectedIndex, stored < 0 ? -1 : stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StateValueDecode, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
