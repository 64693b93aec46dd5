/*
 * Exercises handle-based memory blocks and the IStream laid over them. The block tests drive
 * allocation, nested locks, resizing and freeing, then use handles after their block is gone. The
 * stream tests move one cursor through a block, grow it by writing past its end, and drop
 * references to see whether the block goes with the stream. Live block counts are compared with a
 * value taken earlier in the same test, so blocks held elsewhere do not matter.
 */
#include "platform/res/GlobalMemory.h"
#include "platform/res/HGlobalStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, BlocksLockUnlockAndFree) {
    const std::size_t live = GlobalLiveBlockCount();
    HGLOBAL h = GlobalAlloc(GHND, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 10u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[9], 0);  // zero-initialised
    std::memcpy(p, "abcdefghij", 10);
    // Locks nest: this one returns the same address and raises the count to 2. The unlocks below
    // go 2 to 1 (TRUE), 1 to 0 (FALSE), and a further one stays at 0 (FALSE).
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalUnlock(h), TRUE);  // still locked once
    EXPECT_EQ(GlobalReAlloc(h, 20, GMEM_MOVEABLE), nullptr);  // locked blocks cannot move
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(GlobalUnlock(h), FALSE);  // unbalanced unlock is harmless
    // Growing from 10 to 20 bytes keeps the handle and the first 10 bytes, and GMEM_ZEROINIT
    // clears the added ones. The address may change, so the block is locked again before p is
    // used.
    ASSERT_EQ(GlobalReAlloc(h, 20, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    p = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "abcdefghij", 10), 0);
    EXPECT_EQ(p[19], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLiveBlockCount(), live);
    // A freed handle stays dead, even after new allocations.
    HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE, 10);
    EXPECT_NE(again, h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    // GlobalFree reports failure by handing back the handle, and success by returning null.
    EXPECT_EQ(GlobalFree(h), h);
    GlobalFree(again);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

TEST(GlobalMemory, InjectedFaultsFailOnceEach) {
    // An armed fault is used up by the call it hits, so the same request succeeds the second time.
    InjectGlobalMemoryFault(GlobalMemoryFault::Alloc);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 4), nullptr);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(h, nullptr);
    InjectGlobalMemoryFault(GlobalMemoryFault::Lock);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalUnlock(h);
    InjectGlobalMemoryFault(GlobalMemoryFault::CreateStream);
    // Starts as a junk non-null value, so the null check below proves that the failing call
    // cleared the output.
    IStream* s = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(CreateStreamOnHGlobal(h, FALSE, &s), E_OUTOFMEMORY);
    EXPECT_EQ(s, nullptr);
    ASSERT_EQ(CreateStreamOnHGlobal(h, FALSE, &s), S_OK);
    s->Release();
    EXPECT_EQ(GlobalSize(h), 4u);  // the caller still owns the block
    GlobalFree(h);
    ClearGlobalMemoryFaults();
}

TEST(HGlobalStream, ReadSeekWriteAndStat) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(h), "012345", 6);
    GlobalUnlock(h);
    IStream* s = nullptr;
    // TRUE hands the block to the stream, which is why this test has no GlobalFree for h.
    ASSERT_EQ(CreateStreamOnHGlobal(h, TRUE, &s), S_OK);

    char buf[8] = {};
    ULONG got = 0;
    EXPECT_EQ(s->Read(buf, 4, &got), S_OK);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    // The cursor stands at 4 of 6, so a request for 4 bytes yields 2; the next one yields 0.
    EXPECT_EQ(s->Read(buf, 4, &got), S_FALSE);  // short read at the end
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(s->Read(buf, 4, &got), S_FALSE);
    EXPECT_EQ(got, 0u);

    // The rows share one cursor, so their order matters: set to 1, 1 + 2 = 3, 6 - 1 = 5, then 5 -
    // 6 would be -1 and the cursor stays at 5.
    struct SeekCase {
        std::int64_t move;
        DWORD origin;
        HRESULT result;
        std::uint64_t position;
    } seeks[] = {
        {1, STREAM_SEEK_SET, S_OK, 1},
        {2, STREAM_SEEK_CUR, S_OK, 3},
        {-1, STREAM_SEEK_END, S_OK, 5},
        {-6, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 5},  // before the start: refused
        {INT64_MAX, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 5},
        {0, 7, STG_E_INVALIDFUNCTION, 5},
        {10, STREAM_SEEK_SET, S_OK, 10},  // past the end is allowed; reads give nothing
    };
    for (const SeekCase& c : seeks) {
        ULARGE_INTEGER pos{};
        EXPECT_EQ(s->Seek(LARGE_INTEGER{c.move}, c.origin, &pos), c.result) << c.move;
        ULARGE_INTEGER now{};
        // A zero move from the current position reads the cursor back, which also shows that a
        // refused seek left it alone.
        s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &now);
        EXPECT_EQ(now.QuadPart, c.position) << c.move;
    }
    EXPECT_EQ(s->Read(buf, 1, &got), S_FALSE);

    // Writing past the end grows the block, the gap reads as zeros.
    s->Seek(LARGE_INTEGER{8}, STREAM_SEEK_SET, nullptr);
    ULONG put = 0;
    // Two bytes at 8 make the size 10; bytes 6 and 7 are the gap. Reading 5 bytes from 5 then
    // gives '5', two zeros, 'x', 'y'.
    EXPECT_EQ(s->Write("xy", 2, &put), S_OK);
    EXPECT_EQ(put, 2u);
    STATSTG st{};
    ASSERT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(st.cbSize.QuadPart, 10u);
    s->Seek(LARGE_INTEGER{5}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(s->Read(buf, 5, &got), S_OK);
    EXPECT_EQ(std::memcmp(buf, "5\0\0xy", 5), 0);

    const std::size_t live = GlobalLiveBlockCount();
    s->AddRef();
    EXPECT_EQ(s->Release(), 1u);
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(GlobalLiveBlockCount(), live - 1);  // deleteOnRelease freed it
}

TEST(HGlobalStream, NullBlockMakesAnOwnedEmptyStream) {
    IStream* s = nullptr;
    // With no block given, the stream makes its own and frees it on the last Release, even though
    // FALSE is passed here.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, &s), S_OK);
    STATSTG st{};
    s->Stat(&st, 0);
    EXPECT_EQ(st.cbSize.QuadPart, 0u);
    EXPECT_EQ(s->Write("abc", 3, nullptr), S_OK);
    const std::size_t live = GlobalLiveBlockCount();
    s->Release();
    EXPECT_EQ(GlobalLiveBlockCount(), live - 1);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, nullptr), E_POINTER);
    HGLOBAL dead = GlobalAlloc(GMEM_MOVEABLE, 1);
    GlobalFree(dead);
    EXPECT_EQ(CreateStreamOnHGlobal(dead, FALSE, &s), E_INVALIDARG);
}

}  // namespace
