// libFuzzer entry for the control's saved state: arbitrary stored bytes against a
// control with the demo's eight items; stops on the first broken invariant.

#include "tests/control/LoadStateFuzzCheck.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One control for the whole run; each input starts from the same arrangement.
    static ctrltest::LoadStateFuzzer fuzzer;
    if (!fuzzer.Check(data, size)) std::abort();
    return 0;
}
