// Hostile stored arrangements: the committed fuzz inputs (every one that ever broke the
// control is kept there) and deterministic mutations of a valid value, all through the
// same check the fuzzer runs: nothing lost or doubled, refusals leave no trace, and an
// accepted value saves back to itself.

#include "tests/control/LoadStateFuzzCheck.h"

#include "support/ParserFuzzChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::filesystem::path CorpusFolder() {
    return std::filesystem::path(PELMORA_SOURCE_DIR) / "tools/fuzz/corpus/loadstate";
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

// Accepted values that each change something else: a load that ignored the order, the
// flags or the selection, or let an item in twice, fails the check.
TEST(LoadStateFault, AcceptedValuesAreAppliedAsTheyDecode) {
    ctrltest::LoadStateFuzzer fuzzer;
    const auto start = StateValue::Decode(fuzzer.Baseline());
    ASSERT_TRUE(start);
    std::vector<StateValue> values;
    StateValue reversed = *start;
    std::reverse(reversed.entries.begin(), reversed.entries.end());
    reversed.selectedIndex = 0;
    values.push_back(reversed);
    StateValue buttons = *start;  // every item a shown button, the disabled one selected
    for (auto& e : buttons.entries) e = {e.id, true, true};
    buttons.selectedIndex = 2;
    values.push_back(buttons);
    StateValue stripes = *start;  // every item a shown stripe, the last selected
    for (auto& e : stripes.entries) e = {e.id, false, true};
    stripes.selectedIndex = 7;
    values.push_back(stripes);
    StateValue none = reversed;  // no selection, the first two hidden
    none.selectedIndex = -1;
    none.entries[0].visible = none.entries[1].visible = false;
    values.push_back(none);
    StateValue twice = *start;  // one item named twice, another left out: refused
    twice.entries[5].id = twice.entries[4].id;
    values.push_back(twice);
    for (const StateValue& v : values) {
        const auto bytes = v.Encode();
        EXPECT_TRUE(fuzzer.Check(bytes.data(), bytes.size())) << "selection " << v.selectedIndex;
    }
}

TEST(LoadStateFault, MutationsOfAValidValueKeepEveryItem) {
    ctrltest::LoadStateFuzzer fuzzer;
    const auto baseline = fuzzer.Baseline();
    ASSERT_EQ(baseline.size(), 8u + 8u * 6u);
    for (const auto& m : Mutations(baseline, 300, 23))
        ASSERT_TRUE(fuzzer.Check(m.data(), m.size())) << "mutation of " << m.size() << " bytes";
}

} // namespace
