// libFuzzer entry for the control's saved state: arbitrary stored bytes against a
// control with the demo's eight items; stops on the first broken invariant.

#include "tests/control/LoadStateFuzzCheck.h"

#include "platform/app/ProfileStore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The profile in memory: the same loading and saving code, without a durable save to
    // disk for each of the millions of inputs. One control for the whole run; each input
    // starts from the same arrangement.
    static const bool inMemory = (ProfileStore::KeepInMemory(true), true);
    static ctrltest::LoadStateFuzzer fuzzer;
    (void)inMemory;
    if (!fuzzer.Check(data, size)) std::abort();
    return 0;
}
