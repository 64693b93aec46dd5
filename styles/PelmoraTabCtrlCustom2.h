#pragma once
// Style 2: a light grey scheme with orange highlights and flat element backgrounds.

#include "styles/PelmoraTabCtrlCustom1.h"

class PelmoraTabCtrlCustom2 : public PelmoraTabCtrlCustom1 {
public:
    PelmoraTabCtrlCustom2();
};
