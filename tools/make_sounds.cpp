// Synthesises the game's seven sounds as 16-bit PCM mono WAV files into a
// directory: make_sounds <output dir>. Plain arithmetic, no random numbers that
// are not seeded here, so every run writes the same bytes.
//
// The three calls ("じゃんけん", "ぽん", "こっち") are voice-like: a buzzing
// source through two vowel formants, one syllable per note, with a noise burst
// for the consonant. The start and the three outcomes are little tunes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Track = std::vector<double>;

std::size_t samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

void mixInto(Track& t, std::size_t at, const Track& part) {
    if (t.size() < at + part.size()) t.resize(at + part.size(), 0.0);
    for (std::size_t i = 0; i < part.size(); ++i) t[at + i] += part[i];
}

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A short attack and an exponential tail, so notes neither click nor drone.
double envelope(double t, double length, double attack, double decay) {
    if (t < 0 || t > length) return 0.0;
    const double a = std::min(1.0, t / attack);
    const double release = std::min(1.0, (length - t) / 0.015);
    return a * std::exp(-t / decay) * release;
}

// A bright square-ish tone: a few odd harmonics.
Track tone(double hz, double length, double decay, double level) {
    Track out(samples(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double ph = 2 * kPi * hz * t;
        const double v = std::sin(ph) + std::sin(3 * ph) / 3.0 * 0.6 + std::sin(5 * ph) / 5.0 * 0.3;
        out[i] = level * envelope(t, length, 0.006, decay) * v;
    }
    return out;
}

// A resonant two-pole filter, one per formant.
struct Resonator {
    double a1, a2, gain, y1 = 0, y2 = 0;
    Resonator(double hz, double bandwidth) {
        const double r = std::exp(-kPi * bandwidth / kRate);
        a1 = 2 * r * std::cos(2 * kPi * hz / kRate);
        a2 = -r * r;
        gain = 1 - r;
    }
    double step(double x) {
        const double y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A fixed, seeded noise source for the consonants.
struct Noise {
    std::uint32_t state = 0x1234567u;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }
};

struct Vowel {
    double f1, f2;
};
constexpr Vowel kA{800, 1250}, kE{500, 1900}, kO{500, 850}, kI{300, 2300};

// One sung syllable: an optional consonant burst, then the vowel on a pitch
// that falls a little, ending in a nasal hum when `nasal` is set.
Track syllable(double hz, double length, Vowel v, double burst, double burstHz, bool nasal, Noise& noise) {
    Track out(samples(length));
    Resonator r1(v.f1, 90), r2(v.f2, 120), rb(burstHz, 900);
    Resonator n1(280, 60), n2(2200, 200);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0;
        if (t < burst) s += rb.step(noise.next()) * 3.0 * (1 - t / burst);
        const double voiced = t < burst * 0.6 ? 0.0 : 1.0;
        const double pitch = hz * (1.0 - 0.08 * t / length);
        phase += pitch / kRate;
        phase -= std::floor(phase);
        const double source = (2 * phase - 1) * voiced;  // a saw: rich enough for formants
        const double nasalPart = nasal ? std::clamp((t / length - 0.55) / 0.2, 0.0, 1.0) : 0.0;
        const double vowel = r1.step(source) * 1.2 + r2.step(source) * 0.7;
        const double hum = n1.step(source) * 1.5 + n2.step(source) * 0.15;
        s += vowel * (1 - nasalPart) + hum * nasalPart;
        out[i] = s * envelope(t, length, 0.01, length * 0.9);
    }
    return out;
}

// Scales to a peak of `peak` of full range.
void normalise(Track& t, double peak) {
    double m = 0;
    for (double v : t) m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : t) v *= peak / m;
}

void writeWav(const Track& t, const std::filesystem::path& file) {
    std::ofstream f(file, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + file.string());
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFFu));
    };
    auto u16 = [&](std::uint16_t v) {
        f.put(static_cast<char>(v & 0xFFu));
        f.put(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(t.size() * 2);
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (double v : t) {
        const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    if (!f) throw std::runtime_error("cannot write " + file.string());
}

// "じゃん・けん": two syllables, the second higher, as the call is chanted.
Track janken() {
    Noise n;
    Track t;
    mixInto(t, 0, syllable(noteHz(-2), 0.22, kA, 0.05, 3500, true, n));
    mixInto(t, samples(0.25), syllable(noteHz(1), 0.25, kE, 0.04, 2500, true, n));
    return t;
}

// "ぽん": one short, strong syllable.
Track pon() {
    Noise n;
    Track t;
    mixInto(t, 0, syllable(noteHz(3), 0.32, kO, 0.015, 900, true, n));
    mixInto(t, 0, tone(noteHz(15), 0.12, 0.04, 0.15));  // a clap of a click on the beat
    return t;
}

// "こっ・ち": a clipped first syllable, a pause, then a rising second.
Track kotti() {
    Noise n;
    Track t;
    mixInto(t, 0, syllable(noteHz(0), 0.12, kO, 0.03, 1800, false, n));
    mixInto(t, samples(0.2), syllable(noteHz(4), 0.26, kI, 0.07, 4200, false, n));
    return t;
}

struct Note {
    int semitone;  // from A4
    double at, length;
};

Track tune(const std::vector<Note>& notes, double decay, double level) {
    Track t;
    for (const Note& n : notes) mixInto(t, samples(n.at), tone(noteHz(n.semitone), n.length, decay, level));
    return t;
}

// A rising fanfare for the start of a match.
Track kaisi() {
    return tune({{-9, 0.0, 0.12}, {-5, 0.12, 0.12}, {-2, 0.24, 0.12}, {3, 0.36, 0.44},
                 {-9, 0.36, 0.44}, {-2, 0.36, 0.44}},
                0.35, 0.3);
}

// A bright major jingle for a won match.
Track omigoto() {
    return tune({{3, 0.0, 0.14}, {7, 0.14, 0.14}, {10, 0.28, 0.14}, {15, 0.42, 0.28}, {10, 0.70, 0.12},
                 {15, 0.84, 0.9}, {7, 0.84, 0.9}, {3, 0.84, 0.9}},
                0.45, 0.25);
}

// A slow, descending "oh dear" for a lost match: a falling minor line that sags at the end.
Track oyaoya() {
    Track t = tune({{7, 0.0, 0.3}, {6, 0.3, 0.3}, {5, 0.6, 0.3}}, 0.5, 0.3);
    Track sag(samples(1.0));
    double phase = 0;
    for (std::size_t i = 0; i < sag.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double hz = noteHz(4) * std::pow(2.0, -s * 0.9) * (1 + 0.01 * std::sin(2 * kPi * 6 * s));
        phase += hz / kRate;
        const double ph = 2 * kPi * phase;
        sag[i] = 0.3 * envelope(s, 1.0, 0.01, 0.6) * (std::sin(ph) + std::sin(3 * ph) * 0.2);
    }
    mixInto(t, samples(0.9), sag);
    return t;
}

// Two even notes, neither up nor down in mood, for a drawn match.
Track hikiwake() { return tune({{0, 0.0, 0.45}, {-5, 0.5, 0.7}, {0, 0.5, 0.7}}, 0.4, 0.3); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <output dir>\n");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        const std::vector<std::pair<const char*, Track>> sounds = {
            {"kaisi.wav", kaisi()},     {"janken.wav", janken()},     {"pon3.wav", pon()},
            {"kotti3.wav", kotti()},    {"omigoto2.wav", omigoto()},  {"oyaoya2.wav", oyaoya()},
            {"hikiwake2.wav", hikiwake()},
        };
        for (auto [name, track] : sounds) {
            normalise(track, 0.7);
            writeWav(track, out / name);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
