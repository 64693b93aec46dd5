#pragma once
// A stream over a movable global memory block.

#include "platform/base/Export.h"
#include "platform/res/GlobalMemory.h"
#include "platform/res/IStream.h"

#include <atomic>
#include <cstdint>

// Creates a stream over `mem` (a new empty block when mem is null). With deleteOnRelease
// the block is freed when the stream's last reference goes; otherwise the caller keeps
// owning it and must keep it alive as long as the stream is used.
PELMORA_API HRESULT CreateStreamOnHGlobal(HGLOBAL mem, BOOL deleteOnRelease, IStream** stream);

class PELMORA_API HGlobalStream final : public IStream {
public:
    HGlobalStream(HGLOBAL mem, bool deleteOnRelease);
    HGlobalStream(const HGlobalStream&) = delete;
    HGlobalStream& operator=(const HGlobalStream&) = delete;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT Stat(STATSTG* stat, DWORD flags) override;

private:
    ~HGlobalStream();

    std::atomic<ULONG> m_refs{1};
    HGLOBAL m_mem;
    bool m_deleteOnRelease;
    std::uint64_t m_position = 0;
};
