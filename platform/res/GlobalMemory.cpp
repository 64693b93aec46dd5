/*
 * Implements movable memory as a process-wide map from numeric keys to owned byte arrays, with
 * handles that encode the keys. Every access to the map holds the heap's mutex. The fault switches
 * have a mutex of their own, which is taken inside the heap's when an operation asks for a fault.
 * A pointer from GlobalLock stays good across other calls because resizing is refused while the
 * block is locked.
 */
#include "platform/res/GlobalMemory.h"

#include "platform/res/FaultSwitches.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Block {
    std::unique_ptr<BYTE[]> data;
    std::size_t size = 0;
    // Outstanding GlobalLock calls; GlobalReAlloc refuses the block while this is above zero.
    int locks = 0;
};

struct Heap {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, Block> blocks;
    std::uintptr_t nextKey = 1;
};

FaultSwitches<GlobalMemoryFault, 3>& TheFaults() {
    static FaultSwitches<GlobalMemoryFault, 3> faults;
    return faults;
}

Heap& TheHeap() {
    static Heap heap;
    return heap;
}

// Keys are odd so a handle can never equal an aligned pointer handed out elsewhere
// as an HGLOBAL (loaded resources).
HGLOBAL ToHandle(std::uintptr_t key) { return reinterpret_cast<HGLOBAL>(key * 2 + 1); }
// Reverses ToHandle: key 5 becomes handle 11, and (11 - 1) / 2 is 5 again. An even value would map
// to some unrelated key, so FindLocked rejects those first.
std::uintptr_t ToKey(HGLOBAL h) { return (reinterpret_cast<std::uintptr_t>(h) - 1) / 2; }

// The caller must hold heap.mutex and keep holding it while it uses the returned pointer, since
// another thread could erase the block.
Block* FindLocked(Heap& heap, HGLOBAL h) {
    if (!h || (reinterpret_cast<std::uintptr_t>(h) & 1) == 0) return nullptr;
    auto it = heap.blocks.find(ToKey(h));
    return it == heap.blocks.end() ? nullptr : &it->second;
}

// Returns null instead of throwing when memory runs out, which lets the callers report failure
// through their own null result.
std::unique_ptr<BYTE[]> NewBytes(std::size_t bytes, bool zero) {
    // One byte at least, so even an empty block has a distinct address while locked.
    std::unique_ptr<BYTE[]> p(new (std::nothrow) BYTE[bytes ? bytes : 1]);
    if (p && zero) std::memset(p.get(), 0, bytes ? bytes : 1);
    return p;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    if (TheFaults().Take(GlobalMemoryFault::Alloc)) return nullptr;
    Block block;
    block.data = NewBytes(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!block.data) return nullptr;
    block.size = bytes;
    const std::uintptr_t key = heap.nextKey++;
    heap.blocks.emplace(key, std::move(block));
    return ToHandle(key);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    Block* block = FindLocked(heap, mem);
    if (!block || block->locks > 0) return nullptr;
    // Asked after the handle and lock checks, so a call refused for those reasons leaves the fault
    // armed. GlobalLock asks before looking up the handle and uses the fault up either way.
    if (TheFaults().Take(GlobalMemoryFault::Alloc)) return nullptr;
    auto data = NewBytes(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!data) return nullptr;
    // Copies the shorter of the two lengths: going from 10 bytes to 4 keeps 4, and going from 4 to
    // 10 also copies 4. The old bytes are released after this, when the new array moves in.
    std::memcpy(data.get(), block->data.get(), std::min(bytes, block->size));
    block->data = std::move(data);
    block->size = bytes;
    return mem;
}

void* GlobalLock(HGLOBAL mem) {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    if (TheFaults().Take(GlobalMemoryFault::Lock)) return nullptr;
    Block* block = FindLocked(heap, mem);
    if (!block) return nullptr;
    ++block->locks;
    return block->data.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    Block* block = FindLocked(heap, mem);
    if (!block || block->locks == 0) return FALSE;
    --block->locks;
    // FALSE covers both the final unlock and a block that was not locked. After two locks, the
    // first unlock returns TRUE and the second FALSE.
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    if (!FindLocked(heap, mem)) return mem;
    heap.blocks.erase(ToKey(mem));
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem) {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    Block* block = FindLocked(heap, mem);
    return block ? block->size : 0;
}

void InjectGlobalMemoryFault(GlobalMemoryFault fault) { TheFaults().Arm(fault); }
void ClearGlobalMemoryFaults() { TheFaults().Clear(); }
bool TakeGlobalMemoryFault(GlobalMemoryFault fault) { return TheFaults().Take(fault); }

std::size_t GlobalLiveBlockCount() {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    return heap.blocks.size();
}
