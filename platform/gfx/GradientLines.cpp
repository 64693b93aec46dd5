/*
 * Keeps a whole quotient and a remainder per channel, both belonging to line m_k. At divides
 * afresh when asked for a line out of sequence and otherwise adds the precomputed step. Fill gets
 * its first line from At, steps the rest on local copies and writes them back, so consecutive
 * calls carry on without a division.
 */
#include "platform/gfx/GradientLines.h"

#include <algorithm>
#include <cstdlib>

namespace gfx {

GradientLines::GradientLines(const int from[3], const int to[3], long long steps, long long firstLine)
    : m_den2(2 * (steps - 1)), m_first(firstLine) {
    for (int c = 0; c < 3; ++c) {
        m_channel[c].from = from[c];
        m_channel[c].sign = to[c] < from[c] ? -1 : 1;
        m_channel[c].twiceDifference = 2LL * std::abs(to[c] - from[c]);
        if (m_den2 > 0) {
            m_channel[c].stepQuotient = m_channel[c].twiceDifference / m_den2;
            m_channel[c].stepRemainder = m_channel[c].twiceDifference % m_den2;
        }
    }
}

void GradientLines::Step(const Channel& ch, long long& quotient, long long& remainder) const {
    quotient += ch.stepQuotient;
    remainder += ch.stepRemainder;
    if (remainder >= m_den2) {
        remainder -= m_den2;
        ++quotient;
    }
}

std::uint32_t GradientLines::At(long long line) {
    if (m_den2 <= 0) return Pack(m_channel[0].from, m_channel[1].from, m_channel[2].from);
    const bool next = line == m_k + 1;
    m_k = line;
    int value[3];
    for (int c = 0; c < 3; ++c) {
        Channel& ch = m_channel[c];
        if (next) {
            Step(ch, ch.quotient, ch.remainder);
        } else {
            // Half the divisor added first makes the truncating division round halves up; the sign
            // is applied afterwards.
            const long long t = ch.twiceDifference * line + m_den2 / 2;
            ch.quotient = t / m_den2;
            ch.remainder = t % m_den2;
        }
        value[c] = ch.from + ch.sign * static_cast<int>(ch.quotient);
    }
    return Pack(value[0], value[1], value[2]);
}

void GradientLines::Fill(long long line, std::uint32_t* out, long long count) {
    if (count <= 0) return;
    out[0] = At(line);
    if (m_den2 <= 0) {
        std::fill_n(out + 1, count - 1, out[0]);
        return;
    }
    long long q[3], rem[3];
    for (int c = 0; c < 3; ++c) {
        q[c] = m_channel[c].quotient;
        rem[c] = m_channel[c].remainder;
    }
    for (long long i = 1; i < count; ++i) {
        int value[3];
        for (int c = 0; c < 3; ++c) {
            Step(m_channel[c], q[c], rem[c]);
            value[c] = m_channel[c].from + m_channel[c].sign * static_cast<int>(q[c]);
        }
        out[i] = Pack(value[0], value[1], value[2]);
    }
    for (int c = 0; c < 3; ++c) {
        m_channel[c].quotient = q[c];
        m_channel[c].remainder = rem[c];
    }
    m_k = line + count - 1;
}

}  // namespace gfx
