// A gradient's line colours, worked out in integers and stepped from line to line, are the
// rounded blend of doubles, half away from zero: for every difference a channel can have, every
// gradient of up to 256 lines, line by line, and for far longer ones at lines asked for out of
// order, where the quotient is worked out afresh.

#include "platform/gfx/GradientLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

int Rounded(int from, int to, long long k, long long steps) {
    return steps == 1 ? from : from + static_cast<int>(std::lround(static_cast<double>(to - from) * k / (steps - 1)));
}

// The three channels of a line at once: red runs from `from` to `to`, green the other way,
// blue from the middle.
struct Ends {
    int from[3];
    int to[3];
    Ends(int f, int t) : from{f, t, 128}, to{t, f, 128 + (t - f) / 2} {}
};

std::uint32_t Expected(const Ends& e, long long k, long long steps) {
    std::uint32_t px = 0;
    for (int c = 0; c < 3; ++c) px = px << 8 | static_cast<std::uint32_t>(Rounded(e.from[c], e.to[c], k, steps));
    return px;
}

TEST(GradientLines, EveryDifferenceAndEveryShortLengthStepsToTheRoundedBlend) {
    std::vector<std::uint32_t> out(256);
    int wrong = 0;
    for (int difference = -255; difference <= 255 && wrong < 5; ++difference) {
        const int from = difference < 0 ? 255 : 0;
        const Ends e(from, from + difference);
        for (long long steps = 1; steps <= 256 && wrong < 5; ++steps) {
            gfx::GradientLines lines(e.from, e.to, steps);
            lines.Fill(0, out.data(), steps);
            for (long long k = 0; k < steps; ++k)
                if (out[static_cast<std::size_t>(k)] != Expected(e, k, steps)) {
                    ++wrong;
                    ADD_FAILURE() << "difference " << difference << ", " << steps << " lines, line " << k << ": " << std::hex
                                  << out[static_cast<std::size_t>(k)] << " instead of " << Expected(e, k, steps);
                }
        }
    }
}

TEST(GradientLines, LongGradientsAgreeWhetherSteppedOrAskedOutOfOrder) {
    const long long lengths[] = {257, 1000, 4096, 65537, 1LL << 22};
    const Ends ends[] = {Ends(0, 255), Ends(255, 0), Ends(3, 250), Ends(200, 199), Ends(17, 17)};
    int wrong = 0;
    for (const long long steps : lengths)
        for (const Ends& e : ends) {
            gfx::GradientLines lines(e.from, e.to, steps);
            // Runs of lines from spread-out starts, the last one ending at the far end.
            for (long long start = 0; start < steps && wrong < 5; start += steps / 7 + 1) {
                const long long from = std::min(start, steps - 64);
                std::uint32_t run[64];
                lines.Fill(from, run, 64);
                for (int i = 0; i < 64; ++i)
                    if (run[i] != Expected(e, from + i, steps)) {
                        ++wrong;
                        ADD_FAILURE() << steps << " lines, line " << from + i;
                    }
                if (lines.At(steps - 1 - from) != Expected(e, steps - 1 - from, steps)) {
                    ++wrong;
                    ADD_FAILURE() << steps << " lines, line " << steps - 1 - from << " asked alone";
                }
            }
        }
}

} // namespace
