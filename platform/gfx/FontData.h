#pragma once
// A realised font: the LOGFONT it was made from, the installed family it
// resolved to, its Pango description and its pixel metrics.

#include "platform/base/Export.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/GdiObject.h"

#include <cstdint>
#include <string>

namespace gfx {

class PELMORA_API FontData : public GdiObject {
public:
    explicit FontData(const LOGFONT& lf);

    const LOGFONT& LogFont() const { return m_logFont; }
    const std::string& Family() const { return m_family; }
    const PangoFontDescription* Description() const { return m_description.get(); }
    // Identifies how this font lays text out, in the layout cache: fonts whose LOGFONTs come to
    // the same description and decorations share it, so a text is shaped once for all of them.
    std::uint64_t LayoutSerial() const { return m_layoutSerial; }

    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    // Cell height: ascent plus descent, the height of one line of text.
    int Height() const { return m_ascent + m_descent; }
    int AveCharWidth() const { return m_aveCharWidth; }
    int MaxCharWidth() const { return m_maxCharWidth; }

private:
    void Measure(double emPixels);

    LOGFONT m_logFont;
    std::string m_family;
    FontDescriptionPtr m_description;
    std::uint64_t m_layoutSerial = 0;
    int m_ascent = 0;
    int m_descent = 0;
    int m_aveCharWidth = 0;
    int m_maxCharWidth = 0;
};

}  // namespace gfx
