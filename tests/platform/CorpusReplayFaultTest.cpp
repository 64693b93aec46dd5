// Every committed fuzz input of the byte and text parsers, replayed through the checks
// the fuzzers run (an input that once broke a parser stays here for good), and
// mutations of the demo's own dialog and menu templates.

#include "support/ParserFuzzChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Check = bool (*)(const std::uint8_t*, std::size_t);

const std::filesystem::path kSourceRoot = std::filesystem::path(PELMORA_SOURCE_DIR);

// Binary mode and stream buffer iterators keep each byte, blanks and line ends included. A file
// that cannot be opened comes back as an empty vector.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CorpusReplay, EveryCommittedInputPassesItsCheck) {
    const struct {
        const char* folder;
        Check check;
    } targets[] = {{"png", CheckPngDecoder},        {"cursor", CheckCursorFile},
                   {"profile", CheckProfileText},   {"dialog", CheckDialogTemplate},
                   {"menu", CheckMenuTemplate}};
    for (const auto& t : targets) {
        int replayed = 0;
        for (const auto& entry : std::filesystem::directory_iterator(kSourceRoot / "tools/fuzz/corpus" / t.folder)) {
            const auto bytes = ReadFile(entry.path());
            EXPECT_TRUE(t.check(bytes.data(), bytes.size())) << t.folder << "/" << entry.path().filename();
            ++replayed;
        }
        // A corpus folder without files would otherwise pass without checking anything.
        EXPECT_GT(replayed, 0) << t.folder;
    }
}

TEST(CorpusReplay, MutatedTemplatesAreReadOrRefusedWithAReason) {
    const struct {
        const char* file;
        Check check;
    } seeds[] = {{"dialog102.txt", CheckDialogTemplate},
                 {"dialog410.txt", CheckDialogTemplate},
                 {"menu400.txt", CheckMenuTemplate}};
    // The three files get the start values 5, 6 and 7, the same on each run.
    std::uint32_t random = 5;
    for (const auto& s : seeds) {
        const auto bytes = ReadFile(kSourceRoot / "demo/res" / s.file);
        ASSERT_FALSE(bytes.empty()) << s.file;
        // The unchanged file has to pass first, so that a failure in the loop below can be put
        // down to a mutation.
        ASSERT_TRUE(s.check(bytes.data(), bytes.size())) << s.file;
        for (const auto& m : Mutations(bytes, 2000, random++)) ASSERT_TRUE(s.check(m.data(), m.size())) << s.file;
    }
}

} // namespace
