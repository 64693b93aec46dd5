#pragma once
// Style 4: a dark blue scheme with light text and flat element backgrounds.

#include "platform/base/Export.h"
#include "styles/PelmoraTabCtrlCustom1.h"

class PELMORA_API PelmoraTabCtrlCustom4 : public PelmoraTabCtrlCustom1 {
public:
    PelmoraTabCtrlCustom4();
};
