/*
 * Keeps each cursor as a heap-allocated CursorShape whose address, cast to HCURSOR, is its handle.
 * A handle is compared with the entries before anything is read through it, so an unknown one is
 * turned down without being followed. The free functions at the end forward to the one registry:
 * LoadCursor turns a numeric id into a shared system shape or a new image cursor, and Set passes
 * the chosen shape to the backend and remembers its handle.
 */
#include "platform/core/CursorRegistry.h"

#include "platform/core/WindowApi.h"
#include "platform/res/CursorResource.h"

#include <algorithm>

CursorRegistry& CursorRegistry::Instance() {
    // Never deleted, so the registry is still there while other static objects are destroyed at
    // exit.
    static CursorRegistry* registry = new CursorRegistry();
    return *registry;
}

HCURSOR CursorRegistry::System(CursorShape::System shape) {
    // One entry per system shape: asking again returns the same handle.
    for (const Entry& e : entries_)
        if (e.system && e.shape->system == shape)
            return reinterpret_cast<HCURSOR>(e.shape.get());
    auto s = std::make_unique<CursorShape>();
    s->system = shape;
    const HCURSOR h = reinterpret_cast<HCURSOR>(s.get());
    // The handle was taken before the move, which leaves `s` null. It stays good when the vector
    // grows, because only the pointers move and not the shapes.
    entries_.push_back(Entry{std::move(s), true});
    return h;
}

HCURSOR CursorRegistry::FromImage(int width, int height, POINT hotSpot, const std::uint32_t* argb) {
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || !argb)
        return nullptr;
    auto s = std::make_unique<CursorShape>();
    s->system = CursorShape::System::None;
    s->width = width;
    s->height = height;
    s->hotSpot = hotSpot;
    // Copies the pixels, so the caller may free its own; a 32 by 32 cursor reads 1024 values from
    // `argb`.
    s->argb.assign(argb, argb + static_cast<std::size_t>(width) * height);
    const HCURSOR h = reinterpret_cast<HCURSOR>(s.get());
    entries_.push_back(Entry{std::move(s), false});
    return h;
}

const CursorShape* CursorRegistry::Find(HCURSOR cursor) const {
    for (const Entry& e : entries_)
        if (reinterpret_cast<HCURSOR>(e.shape.get()) == cursor)
            return e.shape.get();
    return nullptr;
}

bool CursorRegistry::AttachDoubled(HCURSOR cursor, HCURSOR doubled) {
    CursorShape* shape = const_cast<CursorShape*>(Find(cursor));
    const CursorShape* twice = Find(doubled);
    // System::None marks an image cursor. A 32 by 32 cursor accepts only a 64 by 64 one here.
    if (!shape || !twice || shape == twice || shape->system != CursorShape::System::None ||
        twice->system != CursorShape::System::None || twice->width != 2 * shape->width ||
        twice->height != 2 * shape->height)
        return false;
    // A copy of its own lets `doubled` be destroyed later without affecting `cursor`; dropping the
    // copy's own larger picture keeps the chain one level deep.
    auto copy = std::make_shared<CursorShape>(*twice);
    copy->doubled.reset();
    shape->doubled = std::move(copy);
    // Set ignores a cursor that is already current, so the backend gets the changed shape from
    // here.
    if (current_ == cursor) GetBackend().SetCursorShape(*shape);
    return true;
}

bool CursorRegistry::Destroy(HCURSOR cursor) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return reinterpret_cast<HCURSOR>(e.shape.get()) == cursor; });
    if (it == entries_.end())
        return false;
    // Reports success although the shared entry stays.
    if (it->system)
        return true;
    if (current_ == cursor)
        Set(System(CursorShape::System::Arrow));
    entries_.erase(it);
    return true;
}

HCURSOR CursorRegistry::Set(HCURSOR cursor) {
    const HCURSOR previous = current_;
    const CursorShape* shape = cursor ? Find(cursor) : nullptr;
    // An unknown handle changes nothing. The result is the current cursor in this case too, so it
    // doesn't tell the caller about the refusal.
    if (cursor && !shape)
        return previous;
    if (cursor == current_)
        return previous;
    current_ = cursor;
    if (shape) {
        GetBackend().SetCursorShape(*shape);
    } else {
        CursorShape none;
        none.system = CursorShape::System::None;
        GetBackend().SetCursorShape(none);
    }
    return previous;
}

// --- The cursor functions of the window system ---

namespace {

CursorShape::System SystemShapeFor(std::uintptr_t id) {
    switch (id) {
    case 32512: return CursorShape::System::Arrow;
    case 32513: return CursorShape::System::IBeam;
    case 32514: return CursorShape::System::Wait;
    case 32515: return CursorShape::System::Cross;
    case 32642: return CursorShape::System::SizeNWSE;
    case 32643: return CursorShape::System::SizeNESW;
    case 32644: return CursorShape::System::SizeWE;
    case 32645: return CursorShape::System::SizeNS;
    case 32646: return CursorShape::System::SizeAll;
    case 32648: return CursorShape::System::No;
    case 32649: return CursorShape::System::Hand;
    default: return CursorShape::System::None;
    }
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // Only numeric ids are supported; a name given as a string finds nothing.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    if (!instance) {
        const CursorShape::System shape = SystemShapeFor(id);
        return shape == CursorShape::System::None ? nullptr : CursorRegistry::Instance().System(shape);
    }
    const auto image = LoadCursorResource(instance, static_cast<int>(id));
    if (!image)
        return nullptr;
    // Unlike a system shape, each load of a resource adds a new entry, which stays until
    // DestroyCursor.
    return CursorRegistry::Instance().FromImage(image->width, image->height, image->hotSpot, image->argb.data());
}

HCURSOR SetCursor(HCURSOR cursor) { return CursorRegistry::Instance().Set(cursor); }
HCURSOR GetCursor() { return CursorRegistry::Instance().Current(); }
BOOL DestroyCursor(HCURSOR cursor) { return CursorRegistry::Instance().Destroy(cursor) ? TRUE : FALSE; }

BOOL AttachDoubledCursor(HCURSOR cursor, HCURSOR doubled) {
    return CursorRegistry::Instance().AttachDoubled(cursor, doubled) ? TRUE : FALSE;
}

HCURSOR CreateCursorFromImage(int width, int height, POINT hotSpot, const std::uint32_t* argb) {
    return CursorRegistry::Instance().FromImage(width, height, hotSpot, argb);
}
