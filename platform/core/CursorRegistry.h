#pragma once
// Cursors: the shared system shapes and cursors made from images, all checked on use so a
// destroyed or made-up handle fails quietly. Platform-internal; programs use WindowApi.h.

#include "platform/base/Export.h"
#include "platform/core/Backend.h"

#include <memory>
#include <vector>

class PELMORA_API CursorRegistry {
public:
    static CursorRegistry& Instance();
    HCURSOR System(CursorShape::System shape);
    HCURSOR FromImage(int width, int height, POINT hotSpot, const std::uint32_t* argb);
    const CursorShape* Find(HCURSOR cursor) const;
    // Gives image cursor `cursor` a copy of `doubled`'s picture as its twice-the-pixels one;
    // false unless both are image cursors and `doubled` is exactly twice the size.
    bool AttachDoubled(HCURSOR cursor, HCURSOR doubled);
    bool Destroy(HCURSOR cursor); // system cursors are shared and stay
    HCURSOR Set(HCURSOR cursor);
    HCURSOR Current() const { return current_; }

private:
    CursorRegistry() = default;
    struct Entry {
        std::unique_ptr<CursorShape> shape;
        bool system = false;
    };
    std::vector<Entry> entries_;
    HCURSOR current_ = nullptr;
};
