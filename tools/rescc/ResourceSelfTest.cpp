// Checks resources embedded by pelmora_add_resources() in this program and in a static
// library it links: the strips decode at their sizes and the cursor keeps its hot spot. Exits non-zero on the first fault.

#include "platform/image/PngDecoder.h"
#include "platform/res/CursorResource.h"
#include "platform/res/ResourceStore.h"

#include <cstdio>

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "rescc-selftest: %s\n", what);
    return 1;
}

bool StripHasSize(int id, int width, int height) {
    HMODULE module = AfxGetResourceHandle();
    HRSRC r = FindResource(module, MAKEINTRESOURCE(id), "PNG");
    HGLOBAL loaded = r ? LoadResource(module, r) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    PngImage img;
    return DecodePng({static_cast<const std::uint8_t*>(bytes), SizeofResource(module, r)}, img) ==
               PngStatus::Ok &&
           img.width == width && img.height == height;
}

}  // namespace

int main() {
    if (!AfxGetResourceHandle()) return Fail("no resource module");
    if (!StripHasSize(200, 168, 24)) return Fail("strip 200");
    if (!StripHasSize(201, 168, 24)) return Fail("strip 201");
    if (!StripHasSize(202, 112, 16)) return Fail("strip 202 of the linked library");
    if (FindResource(nullptr, MAKEINTRESOURCE(203), "PNG")) return Fail("203 should be missing");
    auto cursor = LoadCursorResource(AfxGetResourceHandle(), 204);
    if (!cursor) return Fail("cursor 204");
    if (cursor->width != 32 || cursor->height != 32 || cursor->hotSpot.x != 15 ||
        cursor->hotSpot.y != 15)
        return Fail("cursor 204 size or hot spot");
    int opaque = 0;
    for (std::uint32_t p : cursor->argb) opaque += (p >> 24) != 0;
    if (opaque == 0 || opaque == 32 * 32) return Fail("cursor 204 has no shape");
    std::printf("ok: strips 200 to 202 and cursor 204 (%d opaque pixels)\n", opaque);
    return 0;
}
