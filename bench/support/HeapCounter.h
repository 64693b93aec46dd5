#pragma once
// Counts every heap allocation of the process (C++ new and the C libraries' malloc alike)
// while a counter lives, so that a benchmark can report allocations per call.

class HeapCounter {
public:
    HeapCounter();
    ~HeapCounter();
    HeapCounter(const HeapCounter&) = delete;
    HeapCounter& operator=(const HeapCounter&) = delete;

    // Allocations since this counter started; -1 when this build cannot count them
    // (the sanitizer builds keep their own allocator).
    long Count() const;
    static bool Available();
};
