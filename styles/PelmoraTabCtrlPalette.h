#pragma once
// The fixed colours of a ready-made style (0x00BBGGRR), said once as one value. A colour the
// palette leaves out is style 1's: the system colour that style follows.

#include "platform/base/BaseTypes.h"

#include <array>
#include <optional>

struct PelmoraTabCtrlPalette {
    std::optional<COLORREF> windowsArea{};
    std::optional<COLORREF> border{};
    std::optional<COLORREF> caption{};
    std::optional<COLORREF> captionText{};
    std::optional<COLORREF> splitter{};
    std::optional<COLORREF> splitterDots{};
    std::optional<COLORREF> separator{};
    std::optional<COLORREF> stripeText{};
    // The text of the stripe under the mouse; left out, the stripe text. Buttons follow.
    std::optional<COLORREF> hoverStripeText{};
    std::optional<COLORREF> stripeDisabledText{};
    std::optional<COLORREF> menuButtonGlyph{};
    // Flat element backgrounds: normal, highlighted, strongly highlighted.
    std::optional<std::array<COLORREF, 3>> backgrounds{};
};
