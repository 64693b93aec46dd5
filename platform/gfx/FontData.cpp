#include "platform/gfx/FontData.h"

#include "platform/gfx/FontResolver.h"
#include "platform/gfx/TextLayoutCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace gfx {

namespace {

// Sizes outside this range are clamped; they would only make huge or invisible text.
constexpr double kMinEm = 1.0;
constexpr double kMaxEm = 1000.0;
// The character height used for a LOGFONT that asks for no particular size.
constexpr double kDefaultEm = 11.0;

// The layout serial of fonts that lay text out as `look` (a description and its decorations)
// does; one per look, for the program's life (a program uses a few dozen fonts at most).
std::uint64_t LayoutSerialOf(std::string look) {
    static auto* serials = new std::unordered_map<std::string, std::uint64_t>();
    const auto [it, added] = serials->emplace(std::move(look), serials->size() + 1);
    return it->second;
}

PangoWeight WeightOf(LONG lfWeight) {
    if (lfWeight <= 0) return PANGO_WEIGHT_NORMAL;
    return static_cast<PangoWeight>(std::clamp<LONG>(lfWeight, 100, 1000));
}

}  // namespace

FontData::FontData(const LOGFONT& lf) : GdiObject(GdiKind::Font), m_logFont(lf) {
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    std::string_view face(m_logFont.lfFaceName, strnlen(m_logFont.lfFaceName, LF_FACESIZE));
    if (face.empty()) {
        // No face named: the pitch and family say which kind of face is wanted.
        const BYTE family = lf.lfPitchAndFamily & 0xF0;
        if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) face = "monospace";
        else if (family == FF_ROMAN) face = "serif";
    }
    m_family = FontResolver::ResolveFamily(face);
    m_description.reset(pango_font_description_new());
    pango_font_description_set_family(m_description.get(), m_family.c_str());
    pango_font_description_set_weight(m_description.get(), WeightOf(lf.lfWeight));
    pango_font_description_set_style(m_description.get(),
                                     lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    double em = kDefaultEm;
    if (lf.lfHeight < 0) {
        em = -static_cast<double>(lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        // A positive height is the whole cell; find the em size whose cell matches it.
        Measure(100.0);
        const int cell100 = Height();
        em = cell100 > 0 ? lf.lfHeight * 100.0 / cell100 : lf.lfHeight;
    }
    Measure(std::clamp(em, kMinEm, kMaxEm));
    const std::unique_ptr<char, decltype(&g_free)> described(pango_font_description_to_string(m_description.get()), &g_free);
    std::string look = described ? described.get() : "";
    look += lf.lfUnderline ? "|u" : "|";
    look += lf.lfStrikeOut ? "s" : "";
    m_layoutSerial = LayoutSerialOf(std::move(look));
}

void FontData::Measure(double emPixels) {
    pango_font_description_set_absolute_size(m_description.get(), std::round(emPixels * PANGO_SCALE));
    PangoContext* context = TextLayoutCache::Instance().Context();
    FontMetricsPtr metrics(pango_context_get_metrics(context, m_description.get(), nullptr));
    if (!metrics) return;
    m_ascent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics.get()));
    m_descent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics.get()));
    m_aveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics.get()));
    m_maxCharWidth = std::max(m_aveCharWidth, PANGO_PIXELS(pango_font_metrics_get_approximate_digit_width(
                                                  metrics.get())));
}

}  // namespace gfx
