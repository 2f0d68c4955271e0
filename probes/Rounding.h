#pragma once

#include <QtGlobal>

#include <cmath>

namespace tavrin {

/// \a num / \a den (num >= 0, den > 0) to the nearest integer, a half to the even neighbour.
/// Exact in integers, so 1536 / 1024 and 2560 / 1024 both give 2 without floating-point doubt.
constexpr qint64 divideRoundHalfEven(qint64 num, qint64 den)
{
    qint64 quotient = num / den;
    // rest against den - rest rather than 2 * rest against den: no overflow near the top.
    const qint64 rest = num % den;
    const qint64 other = den - rest;
    if (rest > other || (rest == other && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

/// \a value to the nearest integer, a half to the even neighbour, whatever the FPU's rounding
/// mode happens to be.
inline double roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double rest = value - down;
    if (rest > 0.5)
        return down + 1;
    if (rest < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

} // namespace tavrin
