/*
 * Tracks use of the image library as a set of tokens guarded by a mutex. Start-up and shut-down
 * edit the set and the running test reads it. The fault switches live in the same object, built on
 * first use.
 */
#include "platform/image/GdiplusDefs.h"

#include "platform/res/FaultSwitches.h"

#include <mutex>
#include <set>

namespace Gdiplus {
namespace {

struct Runtime {
    std::mutex mutex;
    std::set<ULONG_PTR> tokens;
    ULONG_PTR nextToken = 1;
    FaultSwitches<Fault, 4> faults;
};

Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
    if (!token) return InvalidParameter;
    *token = 0;
    // The token is already 0 here, and numbering starts at 1, so 0 marks a refused start-up.
    if (!input) return InvalidParameter;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    Runtime& rt = TheRuntime();
    std::lock_guard lock(rt.mutex);
    *token = rt.nextToken++;
    rt.tokens.insert(*token);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    Runtime& rt = TheRuntime();
    std::lock_guard lock(rt.mutex);
    // Erasing an unknown or already removed token changes nothing.
    rt.tokens.erase(token);
}

bool IsGdiplusRunning() {
    Runtime& rt = TheRuntime();
    std::lock_guard lock(rt.mutex);
    return !rt.tokens.empty();
}

void InjectFault(Fault fault) { TheRuntime().faults.Arm(fault); }
void ClearFaults() { TheRuntime().faults.Clear(); }
bool TakeFault(Fault fault) { return TheRuntime().faults.Take(fault); }

}  // namespace Gdiplus
