// libFuzzer entry: runs one parser check (chosen at build time) on each input and
// stops on the first broken invariant.

#include "support/ParserFuzzChecks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!PELMORA_FUZZ_CHECK(data, size)) std::abort();
    return 0;
}
