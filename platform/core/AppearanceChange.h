#pragma once
// Switches the whole program to another appearance while it runs, as desktops do when the
// user changes the colour scheme: the palettes change, then every window and each of its
// children gets WM_SYSCOLORCHANGE (controls that keep colours drop them there) and is
// painted anew, frames included.

#include "platform/base/Export.h"
#include "platform/gfx/Appearance.h"

class PELMORA_API AppearanceChange {
public:
    // Nothing happens when `appearance` is the one in use.
    static void Apply(const Appearance& appearance);
};
