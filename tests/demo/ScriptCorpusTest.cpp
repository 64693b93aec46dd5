// Every committed fuzz input of the script parser replayed through the check the fuzzer
// runs (an input that once broke it stays there for good), and mutations of the memory
// check's tour script.

#include "tests/demo/ScriptFuzzCheck.h"

#include "support/ParserFuzzChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(PELMORA_SOURCE_DIR);

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScriptCorpus, EveryCommittedInputPassesTheCheck) {
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSourceRoot / "tools/fuzz/corpus/script")) {
        const auto bytes = ReadFile(entry.path());
        EXPECT_TRUE(demotest::CheckScriptText(bytes.data(), bytes.size())) << entry.path().filename();
        ++replayed;
    }
    EXPECT_GE(replayed, 5); // the corpus folder was found
}

TEST(ScriptCorpus, MutationsOfATourAreReadOrRefusedWithTheirLine) {
    const auto tour = ReadFile(kSourceRoot / "tools/valgrind/demo-script.txt");
    ASSERT_FALSE(tour.empty());
    ASSERT_TRUE(demotest::CheckScriptText(tour.data(), tour.size()));
    for (const auto& m : Mutations(tour, 3000, 11))
        ASSERT_TRUE(demotest::CheckScriptText(m.data(), m.size())) << std::string(m.begin(), m.end());
}

} // namespace
