/*
 * Synthesises a short tune from note tables and wraps it as a WAV file in memory. The voices are
 * added one after another into a single floating-point buffer, each with its own wave shape and
 * volume. The buffer's size then fixes the lengths in the header, which goes first, and the
 * samples follow as 16-bit values.
 */
#include "tools/chiptune_wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace {

struct Note {
    double start;  // seconds
    double length; // seconds
    int midi;      // 0 is a rest
};

// Lead: a rising call and answer, then a held high C under the twinkle.
constexpr Note LEAD[] = {
    {0.00, 0.20, 76}, {0.25, 0.20, 79}, {0.50, 0.20, 84}, {0.75, 0.20, 79},
    {1.00, 0.20, 81}, {1.25, 0.20, 79}, {1.50, 0.20, 76}, {1.75, 0.20, 79},
    {2.00, 0.90, 84},
};
// A sparkle arpeggio that goes with the twinkle at the end of the frames.
constexpr Note SPARKLE[] = {
    {2.25, 0.10, 88}, {2.35, 0.10, 91}, {2.45, 0.10, 96}, {2.55, 0.10, 100},
};
constexpr Note BASS[] = {
    {0.00, 0.45, 48}, {0.50, 0.45, 43}, {1.00, 0.45, 45}, {1.50, 0.45, 41}, {2.00, 0.95, 48},
};

// Equal temperament around note 69 at 440 Hz: twelve steps double the pitch, so 81 gives 880 Hz
// and 57 gives 220 Hz.
double frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Phase counts whole cycles, and only its fraction matters: with duty 0.25, phase 3.1 gives 1 and
// phase 3.6 gives -1.
double square(double phase, double duty) { return phase - std::floor(phase) < duty ? 1.0 : -1.0; }

// Starts each cycle at its peak: phase 0 gives 1, 0.25 gives 0, 0.5 gives -1.
double triangle(double phase)
{
    const double p = phase - std::floor(phase);
    return 4.0 * std::abs(p - 0.5) - 1.0;
}

// Short attack, gentle decay, and a release that keeps note ends from clicking.
double envelope(double t, double length)
{
    const double attack = std::min(1.0, t / 0.005);
    // Falls from 1 towards 0.65 and not to silence, so long notes keep sounding until the release.
    const double decay = 0.65 + 0.35 * std::exp(-t * 12.0);
    const double release = std::clamp((length - t) / 0.02, 0.0, 1.0);
    return attack * decay * release;
}

template <typename Wave>
void add_voice(std::vector<double>& mix, std::span<const Note> notes, double volume, Wave wave)
{
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(note.start * JINGLE_SAMPLE_RATE);
        const auto count = static_cast<std::size_t>(note.length * JINGLE_SAMPLE_RATE);
        const double hz = frequency(note.midi);
        // The second bound cuts off a note that would run past the end of the buffer.
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / JINGLE_SAMPLE_RATE;
            mix[first + i] += volume * envelope(t, note.length) * wave(t * hz);
        }
    }
}

// WAV numbers are little-endian: 22050 is 0x5622 and goes out as 0x22, 0x56.
void append_u16(QByteArray& out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

void append_u32(QByteArray& out, std::uint32_t v)
{
    append_u16(out, static_cast<std::uint16_t>(v & 0xffff));
    append_u16(out, static_cast<std::uint16_t>(v >> 16));
}

QByteArray wav_header(std::uint32_t data_bytes)
{
    QByteArray h;
    h.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
    append_u32(h, 36 + data_bytes);
    h.append("WAVEfmt ");
    append_u32(h, 16);                      // fmt chunk size
    append_u16(h, 1);                       // PCM
    append_u16(h, 1);                       // mono
    append_u32(h, JINGLE_SAMPLE_RATE);
    append_u32(h, JINGLE_SAMPLE_RATE * 2);  // bytes per second
    append_u16(h, 2);                       // bytes per frame
    append_u16(h, 16);                      // bits per sample
    h.append("data");
    append_u32(h, data_bytes);
    return h;
}

} // namespace

QByteArray make_jingle_wav()
{
    std::vector<double> mix(static_cast<std::size_t>(JINGLE_SAMPLE_RATE * JINGLE_SECONDS), 0.0);
    add_voice(mix, LEAD, 0.22, [](double phase) { return square(phase, 0.25); });
    add_voice(mix, SPARKLE, 0.12, [](double phase) { return square(phase, 0.125); });
    add_voice(mix, BASS, 0.35, triangle);

    QByteArray wav = wav_header(static_cast<std::uint32_t>(mix.size() * 2));
    for (double sample : mix) {
        // The three volumes add up to 0.69, so the clamp does nothing now; it keeps louder
        // settings from wrapping around in 16 bits.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0));
        append_u16(wav, static_cast<std::uint16_t>(value));
    }
    return wav;
}
