/*
 * Feeds DecodePng PNG files that are encoded here, damaged, or in one case read from disk, and
 * checks the status and pixels that come back. ColourCases pairs layouts with the pixels they must
 * give; the colour test compares these exactly, and the mutation test starts from the same files.
 * WithClaimedSize and WithChunk edit a valid file at fixed offsets and give each whole chunk a
 * fresh checksum, so a refusal comes from the claim under test and not from a bad CRC.
 */
#include "platform/image/PngDecoder.h"

#include "support/ParserFuzzChecks.h"
#include "support/PngEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ColourCase {
    const char* name;
    PngLayout layout;
    std::vector<std::uint32_t> expected;
};

std::vector<ColourCase> ColourCases() {
    std::vector<ColourCase> cases;
    // Pixels are 0xAARRGGBB, so 200, 100, 0 with alpha 128 becomes 0x80C86400. The second pixel
    // has alpha 0 yet must keep its colour 010203, as straight alpha is not multiplied in.
    cases.push_back({"rgba8",
                     {2, 1, 6, 8, false, {200, 100, 0, 128, 1, 2, 3, 0}, {}, {}},
                     {0x80C86400u, 0x00010203u}});
    cases.push_back({"rgb8", {2, 1, 2, 8, false, {10, 20, 30, 255, 254, 253}, {}, {}},
                     {0xFF0A141Eu, 0xFFFFFEFDu}});
    cases.push_back({"grey8", {2, 1, 0, 8, false, {0, 77}, {}, {}}, {0xFF000000u, 0xFF4D4D4Du}});
    cases.push_back({"grey-alpha8", {1, 1, 4, 8, false, {90, 40}, {}, {}}, {0x285A5A5Au}});
    // Palette images with transparency, like the disabled strips: entry 0 transparent,
    // entry 1 half, entry 2 without a tRNS byte and so opaque.
    cases.push_back({"palette-trns",
                     {3, 1, 3, 8, false, {0, 1, 2}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}},
                     {0x00FF0000u, 0x8000FF00u, 0xFF0000FFu}});
    // Four pixels share one byte, the leftmost in the high bits: 0x1B is 00 01 10 11, so the
    // indices run 0, 1, 2, 3.
    cases.push_back({"palette-2bit",
                     {4, 1, 3, 2, false, {0x1B}, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, {}},
                     {0xFF000000u, 0xFF010101u, 0xFF020202u, 0xFF030303u}});
    cases.push_back({"rgba16",
                     {1, 1, 6, 16, false, {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x80, 0x80}, {}, {}},
                     {0x80FF8000u}});
    // 0xA0 is 101 followed by five padding bits; a 1 bit must widen to FF.
    cases.push_back({"grey1", {3, 1, 0, 1, false, {0xA0}, {}, {}},
                     {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu}});
    // For grey and RGB the transparency data is a colour key of 16-bit samples, so {0, 7} means
    // grey 7. A matching pixel gets alpha 0 but keeps its colour.
    cases.push_back({"grey8-key", {2, 1, 0, 8, false, {7, 8}, {}, {0, 7}},
                     {0x00070707u, 0xFF080808u}});
    cases.push_back({"rgb8-key", {2, 1, 2, 8, false, {1, 2, 3, 4, 5, 6}, {}, {0, 4, 0, 5, 0, 6}},
                     {0xFF010203u, 0x00040506u}});
    // Pixel i holds (i, 2i, 9), so all nine differ and one put in the wrong place shows up; pixel
    // 4 must read 0xFF040809.
    PngLayout interlaced{3, 3, 2, 8, true, {}, {}, {}};
    std::vector<std::uint32_t> expect;
    for (int i = 0; i < 9; ++i) {
        interlaced.rows.insert(interlaced.rows.end(), {std::uint8_t(i), std::uint8_t(i * 2), 9});
        expect.push_back(0xFF000009u | std::uint32_t(i) << 16 | std::uint32_t(i * 2) << 8);
    }
    cases.push_back({"rgb8-interlaced", interlaced, expect});
    return cases;
}

TEST(PngDecoder, EveryColourTypeGivesStraightArgb) {
    for (const ColourCase& c : ColourCases()) {
        SCOPED_TRACE(c.name);
        const auto bytes = EncodePng(c.layout);
        ASSERT_FALSE(bytes.empty());
        PngImage img;
        ASSERT_EQ(DecodePng(bytes, img), PngStatus::Ok);
        EXPECT_EQ(img.width, c.layout.width);
        EXPECT_EQ(img.height, c.layout.height);
        EXPECT_EQ(img.argb, c.expected);
    }
}

// CRC-32 as PNG chunks use it, bit by bit. 0u - (crc & 1) is all ones when the low bit is set and
// zero otherwise, so the polynomial is mixed in without a branch.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Rewrites the IHDR size fields (with a valid checksum), so the file claims a size
// its data does not have.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> png, std::uint32_t w,
                                          std::uint32_t h) {
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // The signature takes 8 bytes, then come the length at 8, type at 12, width at 16 and height
    // at 20. The checksum at 29 covers type and data, 4 + 13 = 17 bytes, so it must be computed
    // after both sizes are written.
    put(16, w);
    put(20, h);
    put(29, Crc32(png.data() + 12, 17));
    return png;
}

TEST(PngDecoder, HostileOrBrokenFilesFailCleanly) {
    const auto good = EncodeRgbaPng(4, 4, std::vector<std::uint32_t>(16, 0xFF112233u));
    std::vector<std::uint8_t> badCrc = good;
    // The closing chunk takes 12 bytes and the checksum before it 4, so 20 from the end is still
    // data.
    badCrc[badCrc.size() - 20] ^= 0x5A;  // inside the image data
    std::vector<std::uint8_t> garbageAfterSignature(good.begin(), good.begin() + 8);
    garbageAfterSignature.resize(64, 0xEE);

    PngLimits small;
    small.maxWidth = 3;
    // The size claims fail for different reasons: 16384 by 16384 is 2^28 pixels and over the
    // default limits, while 64 by 64 fits them but lacks the data.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PngLimits limits;
        PngStatus expected;
    } cases[] = {
        {"empty", {}, {}, PngStatus::NotPng},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, {}, PngStatus::NotPng},
        {"signature-only", {good.begin(), good.begin() + 8}, {}, PngStatus::Corrupt},
        {"garbage-chunks", garbageAfterSignature, {}, PngStatus::Corrupt},
        {"bad-crc", badCrc, {}, PngStatus::Corrupt},
        {"wider-than-limit", good, small, PngStatus::TooLarge},
        {"claims-huge-width", WithClaimedSize(good, 1u << 30, 1), {}, PngStatus::TooLarge},
        {"claims-too-many-pixels", WithClaimedSize(good, 16384, 16384), {}, PngStatus::TooLarge},
        {"claims-zero-size", WithClaimedSize(good, 0, 4), {}, PngStatus::Corrupt},
        {"claims-larger-than-data", WithClaimedSize(good, 64, 64), {}, PngStatus::Corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngImage img;
        // Set beforehand, so the check below proves that a failed decode resets the output and
        // does not just leave it alone.
        img.width = 99;
        EXPECT_EQ(DecodePng(c.bytes, img, c.limits), c.expected);
        EXPECT_EQ(img.width, 0);
        EXPECT_TRUE(img.argb.empty());
    }
}

std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// `png` with a chunk put in after IHDR: whole, with its CRC, when `claimed` is the data's
// length; otherwise the header claims `claimed` bytes and the file ends after `data`.
std::vector<std::uint8_t> WithChunk(const std::vector<std::uint8_t>& png, const char* type,
                                    const std::vector<std::uint8_t>& data, std::uint32_t claimed) {
    // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, CRC 4.
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 33);
    Put32(out, claimed);
    // The CRC covers the type and data but not the length, so the start of the type is kept.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    if (claimed != data.size()) return out;
    Put32(out, Crc(out.data() + typeAt, out.size() - typeAt));
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

// A chunk's claimed size is never what libpng allocates: one that claims more than the file
// holds is refused first, and the ancillary chunks the decoder does not use are skipped
// unread, however large, so the picture still decodes.
TEST(PngDecoder, NoChunkMakesLibpngAllocateWhatItClaims) {
    const auto good = EncodeRgbaPng(2, 2, std::vector<std::uint32_t>(4, 0xFF102030u));
    const std::vector<std::uint8_t> nineMegabytes(9u << 20, 'x');
    std::vector<std::uint8_t> fuzzSeed;
    {
        // A file that cannot be opened leaves fuzzSeed empty, and the size check below then stops
        // the test.
        std::ifstream in(std::filesystem::path(PELMORA_SOURCE_DIR) / "tools/fuzz/corpus/png/splt-huge-length.png",
                         std::ios::binary);
        fuzzSeed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(fuzzSeed.size(), 144u);
    // PNG allows chunk lengths up to 2^31 - 1, so 0x7FFFFFFF is the largest legal claim and
    // 0x80000000 the first illegal one.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PngStatus expected;
    } cases[] = {
        {"sPLT claiming 0x73737373 bytes in a 144-byte file", fuzzSeed, PngStatus::Corrupt},
        {"tEXt claiming 2^31 - 1", WithChunk(good, "tEXt", {'a', 0, 'b'}, 0x7FFFFFFFu), PngStatus::Corrupt},
        {"length past PNG's limit", WithChunk(good, "tEXt", {}, 0x80000000u), PngStatus::Corrupt},
        {"unknown private chunk claiming 1 GB", WithChunk(good, "prVt", {1, 2, 3}, 1u << 30), PngStatus::Corrupt},
        {"whole 9 MB tEXt", WithChunk(good, "tEXt", nineMegabytes, 9u << 20), PngStatus::Ok},
        {"whole 9 MB iCCP", WithChunk(good, "iCCP", nineMegabytes, 9u << 20), PngStatus::Ok},
        {"whole 9 MB unknown chunk", WithChunk(good, "prVt", nineMegabytes, 9u << 20), PngStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngImage img;
        PngDecodeStats stats;
        EXPECT_EQ(DecodePng(c.bytes, img, PngLimits{}, &stats), c.expected);
        // Checked for refused files too: a Corrupt result does not excuse a large allocation made
        // on the way.
        EXPECT_LT(stats.largestLibraryBlock, kPngLibraryBlockBound);
        if (c.expected == PngStatus::Ok) {
            EXPECT_EQ(img.argb, std::vector<std::uint32_t>(4, 0xFF102030u));
        }
        EXPECT_TRUE(CheckPngDecoder(c.bytes.data(), c.bytes.size()));
    }
}

TEST(PngDecoder, EveryTruncationFailsOrDecodesTheWholeImage) {
    std::vector<std::uint32_t> pixels(6 * 5);
    // The product gives each pixel its own value and stays below 2^24 (29 * 7919 = 229651), so
    // alpha remains 0x80 throughout.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x80000000u | std::uint32_t(i * 7919);
    const auto good = EncodeRgbaPng(6, 5, pixels);
    for (std::size_t n = 0; n < good.size(); ++n) {
        PngImage img;
        const std::vector<std::uint8_t> prefix(good.begin(), good.begin() + n);
        if (DecodePng(prefix, img) == PngStatus::Ok)
            EXPECT_EQ(img.argb, pixels) << n;  // only the closing chunk was cut
        else
            EXPECT_TRUE(img.argb.empty()) << n;
    }
}

TEST(PngDecoder, PixelCapAppliesToTheProduct) {
    const auto png = EncodeRgbaPng(10, 10, std::vector<std::uint32_t>(100, 0xFFFFFFFFu));
    PngLimits limits;
    // Neither side comes near the cap; only 10 * 10 = 100 goes over 99. At 100 the same file
    // passes, so the limit is inclusive.
    limits.maxPixels = 99;
    PngImage img;
    EXPECT_EQ(DecodePng(png, img, limits), PngStatus::TooLarge);
    limits.maxPixels = 100;
    EXPECT_EQ(DecodePng(png, img, limits), PngStatus::Ok);
}

}  // namespace

#include "support/ParserFuzzChecks.h"

namespace {

TEST(PngDecoder, SurvivesMutationsOfValidFiles) {
    // Starts at 1 in each run, so the eleven cases get seeds 1 to 11 every time.
    std::uint32_t seed = 1;
    for (const ColourCase& c : ColourCases()) {
        const auto bytes = EncodePng(c.layout);
        // The undamaged file goes first, so a failure here is not due to a mutation.
        ASSERT_TRUE(CheckPngDecoder(bytes.data(), bytes.size())) << c.name;
        for (const auto& m : Mutations(bytes, 400, seed++))
            ASSERT_TRUE(CheckPngDecoder(m.data(), m.size())) << c.name;
    }
}

}  // namespace
