#pragma once
// Style 2: a light grey scheme with orange highlights and flat element backgrounds.

#include "platform/base/Export.h"
#include "styles/PelmoraTabCtrlCustom1.h"

class PELMORA_API PelmoraTabCtrlCustom2 : public PelmoraTabCtrlCustom1 {
public:
    PelmoraTabCtrlCustom2();
};
