#include "platform/image/GdiplusDefs.h"

#include <mutex>
#include <set>

namespace Gdiplus {
namespace {

struct Runtime {
    std::mutex mutex;
    std::set<ULONG_PTR> tokens;
    ULONG_PTR nextToken = 1;
    bool faults[4] = {false, false, false, false};
};

Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
    if (!token) return InvalidParameter;
    *token = 0;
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
    rt.tokens.erase(token);
}

bool IsGdiplusRunning() {
    Runtime& rt = TheRuntime();
    std::lock_guard lock(rt.mutex);
    return !rt.tokens.empty();
}

void InjectFault(Fault fault) {
    Runtime& rt = TheRuntime();
    std::lock_guard lock(rt.mutex);
    rt.faults[static_cast<int>(fault)] = true;
}

void ClearFaults() {
    Runtime& rt = TheRuntime();
    std::lock_guard lock(rt.mutex);
    for (bool& f : rt.faults) f = false;
}

bool TakeFault(Fault fault) {
    Runtime& rt = TheRuntime();
    std::lock_guard lock(rt.mutex);
    bool& f = rt.faults[static_cast<int>(fault)];
    const bool was = f;
    f = false;
    return was;
}

}  // namespace Gdiplus
