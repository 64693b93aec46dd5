#pragma once
// The colours of a gradient's lines, 0xRRGGBB: at line k of `steps`, each channel the share
// k / (steps - 1) of the way from `from` to `to`, rounded half away from zero. Worked out in
// integers, which gives the rounded quotient of doubles for every size a rectangle can have;
// lines asked for one after another are stepped to without a division.

#include "platform/base/Export.h"
#include "platform/gfx/RasterTarget.h"

#include <cstdint>

namespace gfx {

class PELMORA_API GradientLines final : public RasterTarget::LineColours {
public:
    // Line 0 lies at DC coordinate `firstLine` (for Get).
    GradientLines(const int from[3], const int to[3], long long steps, long long firstLine = 0);

    // The colour of line `line`.
    std::uint32_t At(long long line);
    // The colours of the `count` lines from `line` on into `out`, each stepped from the one before.
    void Fill(long long line, std::uint32_t* out, long long count);
    // The same by DC coordinate.
    void Get(long long pos, std::uint32_t* out, long n) override { Fill(pos - m_first, out, n); }

private:
    struct Channel {
        int from = 0;
        int sign = 1;
        long long twiceDifference = 0; // 2 |to - from|
        long long quotient = 0;        // of (2 |to - from| k + steps - 1) / (2 (steps - 1))
        long long remainder = 0;
        long long stepQuotient = 0; // what one line more adds
        long long stepRemainder = 0;
    };
    // One line on: the quotient and remainder of a channel grow by its step.
    void Step(const Channel& ch, long long& quotient, long long& remainder) const;
    static std::uint32_t Pack(int r, int g, int b) { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }

    Channel m_channel[3];
    long long m_den2 = 0;  // 2 (steps - 1); 0 for a single line
    long long m_k = -2;    // the line the quotients are for
    long long m_first = 0; // the DC coordinate of line 0
};

}  // namespace gfx
