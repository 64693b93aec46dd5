// malloc, calloc and realloc are defined here and forward to glibc's own entry points, so
// that allocations made inside cairo, Pango and fontconfig are counted too, not only the
// C++ ones. The sanitizer runtimes replace malloc themselves; there nothing is counted.

#include "bench/support/HeapCounter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PELMORA_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMORA_COUNT_HEAP 0
#endif
#endif
#ifndef PELMORA_COUNT_HEAP
#define PELMORA_COUNT_HEAP 1
#endif

namespace {
std::atomic<int> gArmed{0};
std::atomic<long> gCount{0};
} // namespace

#if PELMORA_COUNT_HEAP
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept {
    if (gArmed.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    if (gArmed.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    if (gArmed.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}
#endif

HeapCounter::HeapCounter() {
    gCount = 0;
    gArmed.fetch_add(1);
}

HeapCounter::~HeapCounter() { gArmed.fetch_sub(1); }

long HeapCounter::Count() const { return Available() ? gCount.load() : -1; }

bool HeapCounter::Available() { return PELMORA_COUNT_HEAP != 0; }
