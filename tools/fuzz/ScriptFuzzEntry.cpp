// libFuzzer entry for the demo's input scripts: arbitrary text through the script parser;
// stops on the first broken invariant.

#include "tests/demo/ScriptFuzzCheck.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!demotest::CheckScriptText(data, size)) std::abort();
    return 0;
}
