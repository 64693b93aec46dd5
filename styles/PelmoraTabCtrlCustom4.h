#pragma once
// Style 4: a dark blue scheme with light text and flat element backgrounds.

#include "styles/PelmoraTabCtrlCustom1.h"

class PelmoraTabCtrlCustom4 : public PelmoraTabCtrlCustom1 {
public:
    PelmoraTabCtrlCustom4();
};
