#pragma once
// A font made from a LOGFONT. The face name goes through fontconfig, so a face
// that is not installed falls back to a real one.

#include "platform/base/Export.h"
#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/GdiDefs.h"

class PELMORA_API CFont : public CGdiObject {
public:
    // The wrapper of a live font handle, or null.
    static CFont* FromHandle(HFONT handle);

    // A font as `logFont` describes it (copied).
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    // Height in pixels as in LOGFONT::lfHeight; weight FW_*; the face may be null.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
    // Size in tenths of a point at 96 dpi.
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName);
    // The font's description; returns the bytes copied, 0 without a font.
    int GetLogFont(LOGFONT* logFont) const;
    // For the functions that take an HFONT.
    operator HFONT() const { return m_hObject; }
};
