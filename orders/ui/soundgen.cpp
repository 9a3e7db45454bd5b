// Writes the program's notification sound: a soft two-tone chime (G5 then C6), 0.3 s, 44.1 kHz,
// 16-bit mono PCM WAVE. Built and run at build time; the file becomes a resource of the program.
//
//     siparis_chime <output.wav>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kLength = 0.3; // seconds
constexpr double kPi = 3.14159265358979323846;

// One struck tone: a quick rise, an exponential fall and two quiet overtones for a bell-like colour.
double tone(double t, double frequency, double decay) {
    if (t < 0)
        return 0;
    const double attack = std::min(1.0, t / 0.004);
    const double envelope = attack * std::exp(-t * decay);
    const double w = 2 * kPi * frequency * t;
    return envelope * (std::sin(w) + 0.35 * std::sin(2 * w) + 0.12 * std::sin(3 * w)) / 1.47;
}

void put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {char(v & 0xff), char(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.put(char((v >> (8 * i)) & 0xff));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
        return 2;
    }
    const int count = int(kRate * kLength);
    std::vector<std::int16_t> samples(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double v = 0.55 * tone(t, 783.99, 16.0) + 0.6 * tone(t - 0.11, 1046.5, 13.0);
        // The last 20 ms fade to silence so the end never clicks.
        const double tail = (kLength - t) / 0.02;
        if (tail < 1)
            v *= std::max(0.0, tail);
        samples[std::size_t(i)] = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 26000));
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::uint32_t dataBytes = std::uint32_t(count) * 2;
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);        // format chunk size
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, kRate);     // sample rate
    put32(out, kRate * 2); // bytes per second
    put16(out, 2);         // block align
    put16(out, 16);        // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, std::uint16_t(s));
    return out.good() ? 0 : 1;
}
