// malloc, calloc and realloc, and the aligned and array forms (pixman and the aligned
// operator new use those), are defined here and forward to glibc's own entry points, so
// that allocations made inside cairo, Pango and fontconfig are counted too, not only the
// C++ ones. The sanitizer runtimes replace malloc themselves; there nothing is counted.

#include "bench/support/HeapCounter.h"

#include <atomic>
#include <cerrno>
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

void CountOne() {
    if (gArmed.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

#if PELMORA_COUNT_HEAP
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

void* malloc(std::size_t size) noexcept {
    CountOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountOne();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    CountOne();
    return __libc_realloc(p, size);
}
void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    CountOne();
    return __libc_realloc(p, bytes);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0) return EINVAL;
    CountOne();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    CountOne();
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    CountOne();
    return __libc_pvalloc(size);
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
