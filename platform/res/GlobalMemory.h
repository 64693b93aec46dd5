#pragma once
// Movable memory blocks behind handles, as the resource and stream code expects them.
// Handles are never reused, so a freed handle stays invalid instead of reaching a new block.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <cstddef>

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;
using SIZE_T = std::size_t;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new block of `bytes` bytes (zeroed with GMEM_ZEROINIT), or null when out of memory.
PELMORA_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Resizes an unlocked block, keeping its leading bytes; null on failure (the block stays as it was).
PELMORA_API HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
// The block's bytes, valid until the matching GlobalUnlock; null for an unknown handle.
PELMORA_API void* GlobalLock(HGLOBAL mem);
// TRUE while the block is still locked after this call.
PELMORA_API BOOL GlobalUnlock(HGLOBAL mem);
// Null on success, the handle itself when it was unknown.
PELMORA_API HGLOBAL GlobalFree(HGLOBAL mem);
// The block's size in bytes; 0 for an unknown handle.
PELMORA_API SIZE_T GlobalSize(HGLOBAL mem);

// Test hooks: the next call of the named kind fails as if memory had run out.
enum class GlobalMemoryFault { Alloc, Lock, CreateStream };
PELMORA_API void InjectGlobalMemoryFault(GlobalMemoryFault fault);
PELMORA_API void ClearGlobalMemoryFaults();
// Consumes an armed fault of this kind; used by the code paths that honour it.
PELMORA_API bool TakeGlobalMemoryFault(GlobalMemoryFault fault);
// Blocks allocated and not yet freed (lets tests find leaks of blocks).
PELMORA_API std::size_t GlobalLiveBlockCount();
