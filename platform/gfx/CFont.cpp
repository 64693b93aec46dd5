/*
 * Turns each kind of font request into a LOGFONT: a point size becomes a pixel height, separate
 * attributes fill the structure, and the resulting handle goes to AttachNew.
 */
#include "platform/gfx/CFont.h"

#include "platform/gfx/GdiFunctions.h"

#include <cstring>

// The dynamic_cast gives null when the handle belongs to another kind of object, such as a pen.
CFont* CFont::FromHandle(HFONT handle) { return dynamic_cast<CFont*>(CGdiObject::FromHandle(handle)); }

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    return AttachNew(::CreateFontIndirect(logFont));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName) {
    // Tenths of a point at 96 pixels per inch, as a character height.
    const int pixels = (pointSize * 96 + 360) / 720;
    // Adding 360, half the divisor, rounds a positive size to the nearest pixel: 100 gives 9960 /
    // 720 = 13. The minus sign marks a character height; a positive lfHeight would mean cell
    // height.
    return CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, faceName);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
    // The caller's buffer must have room for a whole LOGFONT.
    return ::GetObject(m_hObject, static_cast<int>(sizeof(LOGFONT)), logFont);
}
