/*
 * Adapts a global memory block to the stream interface, keeping just the handle, a position and a
 * reference count. Each transfer asks for the block's current size, locks it, copies, and unlocks
 * it again. Writing grows the block before locking it, because GlobalReAlloc refuses a locked
 * block. The factory hands out a stream with one reference, and the last Release deletes it along
 * with the block if the stream owns that.
 */
#include "platform/res/HGlobalStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

HRESULT CreateStreamOnHGlobal(HGLOBAL mem, BOOL deleteOnRelease, IStream** stream) {
    if (!stream) return E_POINTER;
    *stream = nullptr;
    if (TakeGlobalMemoryFault(GlobalMemoryFault::CreateStream)) return E_OUTOFMEMORY;
    bool ownsNewBlock = false;
    if (!mem) {
        mem = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!mem) return E_OUTOFMEMORY;
        // No caller holds this handle, so the stream must own the block even when deleteOnRelease
        // is FALSE.
        ownsNewBlock = true;
    } else if (!GlobalLock(mem)) {
        return E_INVALIDARG;
    } else {
        // The lock merely tested the handle. Left in place, it would make every later growth fail.
        GlobalUnlock(mem);
    }
    auto* s = new (std::nothrow) HGlobalStream(mem, deleteOnRelease != FALSE || ownsNewBlock);
    if (!s) {
        // A block passed in by the caller is left alone on failure.
        if (ownsNewBlock) GlobalFree(mem);
        return E_OUTOFMEMORY;
    }
    *stream = s;
    return S_OK;
}

HGlobalStream::HGlobalStream(HGLOBAL mem, bool deleteOnRelease)
    : m_mem(mem), m_deleteOnRelease(deleteOnRelease) {}

HGlobalStream::~HGlobalStream() {
    if (m_deleteOnRelease) GlobalFree(m_mem);
}

ULONG HGlobalStream::AddRef() { return ++m_refs; }

ULONG HGlobalStream::Release() {
    // The count is kept in a local because the members are gone once the object deletes itself.
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT HGlobalStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    if (pcbRead) *pcbRead = 0;
    if (!pv && cb) return E_POINTER;
    const std::uint64_t size = GlobalSize(m_mem);
    // Seek may leave the position past the end, where the plain subtraction would wrap. With size
    // 10, position 8 and cb 5, two bytes are read and the result is S_FALSE.
    const std::uint64_t available = m_position < size ? size - m_position : 0;
    const ULONG n = static_cast<ULONG>(std::min<std::uint64_t>(cb, available));
    if (n) {
        auto* bytes = static_cast<const BYTE*>(GlobalLock(m_mem));
        if (!bytes) return E_FAIL;
        std::memcpy(pv, bytes + m_position, n);
        GlobalUnlock(m_mem);
        m_position += n;
    }
    if (pcbRead) *pcbRead = n;
    return n == cb ? S_OK : S_FALSE;
}

HRESULT HGlobalStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    if (pcbWritten) *pcbWritten = 0;
    if (!pv && cb) return E_POINTER;
    if (!cb) return S_OK;
    const std::uint64_t end = m_position + cb;
    if (end > std::numeric_limits<SIZE_T>::max()) return STG_E_MEDIUMFULL;
    // Growing zero-fills, so a gap left by seeking past the end reads as zeros.
    if (end > GlobalSize(m_mem) &&
        !GlobalReAlloc(m_mem, static_cast<SIZE_T>(end), GMEM_MOVEABLE | GMEM_ZEROINIT))
        return STG_E_MEDIUMFULL;
    auto* bytes = static_cast<BYTE*>(GlobalLock(m_mem));
    if (!bytes) return E_FAIL;
    std::memcpy(bytes + m_position, pv, cb);
    GlobalUnlock(m_mem);
    // Moves after the copy, so a failed write leaves the position where it was.
    m_position = end;
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
}

HRESULT HGlobalStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    std::int64_t base = 0;
    switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<std::int64_t>(m_position); break;
    case STREAM_SEEK_END: base = static_cast<std::int64_t>(GlobalSize(m_mem)); break;
    default: return STG_E_INVALIDFUNCTION;
    }
    std::int64_t target = 0;
    // Refuses sums that overflow as well as negative targets, before the position changes. In a
    // 10-byte block, -12 from the end gives -2 and fails, while +5 gives 15 and is accepted
    // without growing the block.
    if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0)
        return STG_E_INVALIDFUNCTION;
    m_position = static_cast<std::uint64_t>(target);
    if (newPosition) newPosition->QuadPart = m_position;
    return S_OK;
}

HRESULT HGlobalStream::Stat(STATSTG* stat, DWORD) {
    if (!stat) return E_POINTER;
    // Fills in the size alone, whatever the flags say.
    stat->cbSize.QuadPart = GlobalSize(m_mem);
    return S_OK;
}
