/*
 * Builds a minimal WAV file in memory, byte by byte, for tests that need sound data.
 */
#pragma once

#include <QByteArray>

#include <cmath>

namespace tavrin::test {

// Writes the low bytes of value, least significant first; with bytes 2, 0x1234 becomes 0x34 then
// 0x12.
inline void appendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

/// A mono 16-bit PCM WAV file of a sine tone.
inline QByteArray wav(double seconds, int hz = 440, int rate = 8000)
{
    const int samples = int(seconds * rate);
    QByteArray out("RIFF");
    // Counts the 36 header bytes after this field plus two bytes per sample; one second at 8000 Hz
    // gives 16036.
    appendLe(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    appendLe(out, 16, 4);
    appendLe(out, 1, 2);
    appendLe(out, 1, 2);
    appendLe(out, rate, 4);
    appendLe(out, rate * 2, 4);
    appendLe(out, 2, 2);
    appendLe(out, 16, 2);
    out += "data";
    appendLe(out, samples * 2, 4);
    // Amplitude 8000 stays within 16 bits; the cast keeps negative samples' two's-complement bits.
    for (int i = 0; i < samples; ++i)
        appendLe(out, quint16(qint16(8000 * std::sin(2 * M_PI * hz * i / rate))), 2);
    return out;
}

} // namespace tavrin::test
