// Hostile stored arrangements: the committed fuzz inputs (every one that ever broke the
// control is kept there) and deterministic mutations of a valid value, all through the
// same check the fuzzer runs: nothing lost or doubled, refusals leave no trace, and an
// accepted value saves back to itself.

#include "tests/control/LoadStateFuzzCheck.h"

#include "support/ParserFuzzChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::filesystem::path CorpusFolder() {
    return std::filesystem::path(__FILE__).parent_path() / "../../tools/fuzz/corpus/loadstate";
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LoadStateFault, CommittedInputsKeepEveryItem) {
    ctrltest::LoadStateFuzzer fuzzer;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder())) {
        const auto bytes = ReadFile(entry.path());
        EXPECT_TRUE(fuzzer.Check(bytes.data(), bytes.size())) << entry.path().filename();
        ++replayed;
    }
    EXPECT_GE(replayed, 10); // the corpus folder was found
}

TEST(LoadStateFault, MutationsOfAValidValueKeepEveryItem) {
    ctrltest::LoadStateFuzzer fuzzer;
    const auto baseline = fuzzer.Baseline();
    ASSERT_EQ(baseline.size(), 8u + 8u * 6u);
    for (const auto& m : Mutations(baseline, 300, 23))
        ASSERT_TRUE(fuzzer.Check(m.data(), m.size())) << "mutation of " << m.size() << " bytes";
}

} // namespace
