/*
 * Turns recipes into 16-bit mono samples using only their parameters, seed and the sample rate,
 * and converts the recipe book to and from JSON. ReadBook supplies the recipes; Render seeds a
 * fresh generator, runs the maker chosen by kind, sets the loudness and converts to integers;
 * HashPcm and Wav work on those integers, and WriteBook stores the hashes. The makers mix tones
 * and filtered noise into a buffer of doubles. Random draws are taken in a fixed order, so adding,
 * dropping or reordering one changes the samples after it and thus the recorded hash.
 */
#include "tools/soundsynth/Synth.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <random>
#include <stdexcept>

namespace soundsynth {

namespace {

using Json = nlohmann::json;
constexpr double TAU = 2.0 * std::numbers::pi;

// A missing key takes the fallback, but a key that is present with another type, null included,
// throws. Render puts the recipe's name in front of the message.
double Num(const Json& p, const char* key, double fallback) {
    const auto found = p.find(key);
    if (found == p.end()) return fallback;
    if (!found->is_number()) throw std::runtime_error(fmt::format("params.{} is not a number", key));
    return found->get<double>();
}

// A missing key gives an empty list, and the caller decides what that means: Blip plays a plain
// sine, Engine has no tone and Music leaves out the arpeggio.
std::vector<double> Nums(const Json& p, const char* key) {
    std::vector<double> out;
    const auto found = p.find(key);
    if (found == p.end()) return out;
    if (!found->is_array()) throw std::runtime_error(fmt::format("params.{} is not an array", key));
    for (const Json& v : *found) {
        if (!v.is_number()) throw std::runtime_error(fmt::format("params.{} holds a non-number", key));
        out.push_back(v.get<double>());
    }
    return out;
}

// Twelve steps double the pitch: 69 gives 440 Hz, 81 gives 880 Hz. Fractional notes work too.
double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Uniform draws in [0, 1) from our own generator, so every standard library gives the same sounds.
class Random {
public:
    // The state must not be zero, or the shifts would return zero for ever. With a 32-bit seed the
    // upper half of the constant survives the xor, so it never is.
    explicit Random(unsigned seed) : state(0x9E3779B97F4A7C15ull ^ seed) { Next(); }
    double Next() {
        state ^= state << 13u;
        state ^= state >> 7u;
        state ^= state << 17u;
        // The top 53 bits fill a double's precision exactly; the largest value is (2^53 - 1) /
        // 2^53, so 1.0 is never reached.
        return static_cast<double>(state >> 11u) * (1.0 / 9007199254740992.0);
    }
    double Between(double a, double b) { return a + (b - a) * Next(); }

private:
    std::uint64_t state;
};

// A two-pole low-pass made of two one-pole stages: soft, and stable at any cutoff below the rate.
class LowPass {
public:
    // `a` is the share of the remaining gap closed per sample: 1000 Hz at 22050 gives 1 -
    // exp(-0.285) = 0.248. The filter's memory is left alone, so the cutoff can be changed on
    // every sample without a jump.
    void Set(double cutoff, int rate) { a = 1.0 - std::exp(-TAU * std::max(cutoff, 1.0) / rate); }
    double Step(double x) {
        s1 += a * (x - s1);
        // The second stage follows the first stage's new value, not the one from the sample
        // before.
        s2 += a * (s1 - s2);
        return s2;
    }

private:
    // With `a` at 1 the filter passes its input unchanged until Set is called.
    double a = 1.0, s1 = 0.0, s2 = 0.0;
};

// A decaying sine chirp: a struck note, a bubble, a tick.
void AddTone(std::vector<double>& out, int rate, double start, double hz, double endHz, double attack,
             double decay, double amp, const std::vector<double>& partials) {
    const auto first = static_cast<std::size_t>(std::max(0.0, start * rate));
    // Seven decay times bring the envelope down to exp(-7), under a thousandth of its peak, so
    // stopping there is not heard as a click.
    const double length = attack + decay * 7.0;
    const auto count = static_cast<std::size_t>(length * rate);
    double phase = 0.0;
    // A tone that reaches past the buffer is cut at its end; a caller that needs the tail must
    // supply the room, as Music does.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double glide = std::min(t / std::max(length, 1e-6), 1.0);
        // Pitch moves by equal ratios in equal times: halfway from 400 to 1600 Hz is 800, not
        // 1000. Both pitches have to be above zero.
        const double f = hz * std::pow(endHz / hz, glide);
        // Summing the phase step by step keeps the wave continuous while the frequency changes;
        // computing it as f * t would bend the glide.
        phase += TAU * f / rate;
        // An attack of 0 goes straight to the decay, so the division by it never happens.
        const double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        double v = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k)
            v += partials[k] * std::sin(phase * static_cast<double>(k + 1));
        // Adding instead of assigning lets notes, bubbles and noise overlap in one buffer.
        out[first + i] += amp * env * v;
    }
}

// Short fades at both ends of a one-shot, so it neither starts nor ends on a step.
void FadeEnds(std::vector<double>& s, int rate) {
    // At 22050 Hz the fades take 44 and 264 samples; the cap by size keeps them inside a very
    // short clip.
    const std::size_t in = std::min(s.size(), static_cast<std::size_t>(0.002 * rate));
    const std::size_t out = std::min(s.size(), static_cast<std::size_t>(0.012 * rate));
    for (std::size_t i = 0; i < in; ++i)
        s[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

// Folds the last `overlap` samples onto the start with a cross-fade; the result, `loop` samples long,
// runs on from its last sample into its first as smoothly as it ran from sample loop - 1 to loop.
std::vector<double> CloseLoop(const std::vector<double>& s, std::size_t loop, std::size_t overlap) {
    // `s` must hold at least loop + overlap samples, and overlap may not exceed loop.
    std::vector<double> out(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(loop));
    for (std::size_t i = 0; i < overlap; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(overlap);
        // At i = 0 the weight is 0, so the output opens with s[loop], the sample that follows the
        // loop's last one. The weight then grows until the original start has taken over.
        out[i] = s[i] * w + s[loop + i] * (1.0 - w);
    }
    return out;
}

std::vector<double> Blip(const Json& p, int rate, Random& random) {
    const double seconds = Num(p, "seconds", 0.2);
    std::vector<double> s(static_cast<std::size_t>(seconds * rate), 0.0);
    std::vector<double> partials = Nums(p, "partials");
    if (partials.empty()) partials = {1.0};
    const double attack = Num(p, "attack", 0.002);
    const double decay = Num(p, "decay", 0.05);
    const double drop = Num(p, "pitchDrop", 1.0);
    const auto notes = p.find("notes");
    if (notes == p.end() || !notes->is_array()) throw std::runtime_error("params.notes is not an array");
    for (const Json& note : *notes) {
        // When a note gives both, "midi" wins over "hz".
        const double hz = note.contains("midi") ? MidiHz(Num(note, "midi", 60)) : Num(note, "hz", 440);
        // The drop is a ratio of each note's own pitch, so 0.5 ends every note an octave lower. A
        // note's own decay overrides the clip's.
        AddTone(s, rate, Num(note, "t", 0.0), hz, hz * drop, attack, Num(note, "decay", decay),
                Num(note, "amp", 1.0), partials);
    }
    // A puff of filtered noise under the tone: the body of a thump or a coin's shimmer.
    if (const double amount = Num(p, "noise", 0.0); amount > 0.0) {
        LowPass filter;
        filter.Set(Num(p, "noiseCutoff", 1000.0), rate);
        const double noiseDecay = Num(p, "noiseDecay", 0.05);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // The noise starts at full strength without an attack; the fade at the end of this
            // method softens its first samples.
            s[i] += amount * std::exp(-t / noiseDecay) * filter.Step(random.Between(-1.0, 1.0));
        }
    }
    FadeEnds(s, rate);
    return s;
}

std::vector<double> Noise(const Json& p, int rate, Random& random) {
    const double seconds = Num(p, "seconds", 0.6);
    std::vector<double> s(static_cast<std::size_t>(seconds * rate), 0.0);
    const double attack = Num(p, "attack", 0.005);
    const double decay = Num(p, "decay", 0.2);
    const double from = Num(p, "cutoffFrom", 2000.0);
    const double to = Num(p, "cutoffTo", 400.0);
    LowPass filter;
    LowPass rumble;
    rumble.Set(Num(p, "rumbleCutoff", 120.0), rate);
    const double rumbleAmount = Num(p, "rumble", 0.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The cutoff sweeps by ratio: from 2000 to 400 Hz it passes 894 halfway. Both ends must be
        // above zero for the power to make sense.
        filter.Set(from * std::pow(to / from, std::min(t / seconds, 1.0)), rate);
        const double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        const double white = random.Between(-1.0, 1.0);
        // One white sample feeds both filters, so turning the rumble up or down leaves the
        // sequence of random draws as it was.
        s[i] = env * (filter.Step(white) + rumbleAmount * 4.0 * rumble.Step(white));
    }
    if (const double thump = Num(p, "thump", 0.0); thump > 0.0) {
        const double hz = Num(p, "thumpHz", 70.0);
        // The thump sinks to 60% of its pitch as it rings, 70 Hz to 42 Hz by default.
        AddTone(s, rate, 0.0, hz, hz * 0.6, 0.004, Num(p, "thumpDecay", 0.08), thump, {1.0, 0.3});
    }
    const double bubbles = Num(p, "bubbles", 0.0);
    // Here "bubbles" is a count, cut to a whole number, whereas Engine reads the same key as a
    // rate per second.
    for (int b = 0; b < static_cast<int>(bubbles); ++b) {
        const double at = random.Between(Num(p, "bubbleFrom", 0.05), Num(p, "bubbleTo", seconds * 0.6));
        const double hz = random.Between(Num(p, "bubbleLow", 400.0), Num(p, "bubbleHigh", 1200.0));
        AddTone(s, rate, at, hz, hz * 1.7, 0.003, 0.02, Num(p, "bubbleAmp", 0.25), {1.0});
    }
    FadeEnds(s, rate);
    return s;
}

// A motor, a paddle or a fan. `shape` is "loop" (seamless), "start" (winds up from `startPitch`) or "stop"
// (winds down to `stopPitch` and fades out).
std::vector<double> Engine(const Json& p, int rate, Random& random) {
    // A word other than the three gets a constant pitch and the fade of a stop.
    const std::string shape = p.value("shape", std::string("loop"));
    const double seconds = Num(p, "seconds", 2.0);
    const bool loop = shape == "loop";
    const double overlap = loop ? Num(p, "overlap", 0.25) : 0.0;
    const std::size_t loopCount = static_cast<std::size_t>(seconds * rate);
    // A loop is rendered longer than it plays, and CloseLoop uses up the extra: 2 s with 0.25 s
    // overlap at 22050 Hz is 44100 + 5512 samples.
    const std::size_t total = loopCount + static_cast<std::size_t>(overlap * rate);
    // In a loop every periodic part runs a whole number of cycles, so the seam only has to hide the noise.
    auto cycles = [&](double hz) {
        // Over 2 s, 41.3 Hz makes 82.6 cycles, rounded to 83, so it plays at 41.5 Hz. At least one
        // cycle is kept, while 0 stays 0 and leaves that part still.
        return loop && hz > 0.0 ? std::max(1.0, std::round(hz * seconds)) / seconds : hz;
    };
    const double base = cycles(Num(p, "baseHz", 0.0));
    const double pulseHz = cycles(Num(p, "pulseHz", 0.0));
    const double pulseDepth = Num(p, "pulseDepth", 0.0);
    const double wobbleHz = cycles(Num(p, "wobbleHz", 0.0));
    const double wobbleDepth = Num(p, "wobbleDepth", 0.0);
    const double swishHz = cycles(Num(p, "swishHz", 0.0));
    const double swishDepth = Num(p, "swishDepth", 0.0);
    const double noiseAmount = Num(p, "noise", 0.0);
    const std::vector<double> harmonics = Nums(p, "harmonics");
    // Only a start begins away from full pitch and only a stop ends away from it; for a loop both
    // are 1, so the bend stays 1 throughout.
    const double from = shape == "start" ? Num(p, "startPitch", 0.5) : 1.0;
    const double to = shape == "stop" ? Num(p, "stopPitch", 0.45) : 1.0;
    LowPass noiseFilter;
    noiseFilter.Set(Num(p, "noiseCutoff", 800.0), rate);
    LowPass toneFilter;
    toneFilter.Set(Num(p, "toneCutoff", 2500.0), rate);

    std::vector<double> s(total, 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = std::min(t / seconds, 1.0);
        // Winding up eases out, winding down eases in, as a motor does.
        const double bend = shape == "start" ? from + (to - from) * (1.0 - (1.0 - u) * (1.0 - u))
                                             : from + (to - from) * u * u;
        // The wobble shifts the frequency up and down equally, so over its whole cycles it cancels
        // out and the tone still closes on a whole number of cycles.
        const double f = base * bend * (1.0 + wobbleDepth * std::sin(TAU * wobbleHz * t));
        phase += TAU * f / rate;
        double tone = 0.0;
        for (std::size_t k = 0; k < harmonics.size(); ++k)
            tone += harmonics[k] * std::sin(phase * static_cast<double>(k + 1));
        // The pulse slows down and speeds up with the motor through `bend`; the swish below keeps
        // its own steady rate.
        const double pulseWave = 0.5 - 0.5 * std::cos(TAU * pulseHz * bend * t);
        // Squaring narrows the peaks. The result runs from 1 - pulseDepth to 1: a depth of 0.4
        // swings between 0.6 and 1.
        const double pulse = 1.0 - pulseDepth + pulseDepth * pulseWave * pulseWave;
        const double swishWave = 0.5 - 0.5 * std::cos(TAU * swishHz * t);
        const double swish = 1.0 - swishDepth + swishDepth * swishWave * swishWave;
        const double noise = noiseAmount * 3.0 * noiseFilter.Step(random.Between(-1.0, 1.0));
        // The pulse shapes only the tone and the swish only the noise.
        s[i] = pulse * toneFilter.Step(tone) + swish * noise;
    }
    const double bubbleRate = Num(p, "bubbles", 0.0);
    // The rate is applied to the overlap as well: 4 per second over 2.25 s makes 9 bubbles.
    const auto bubbleCount = static_cast<int>(std::round(bubbleRate * static_cast<double>(total) / rate));
    for (int b = 0; b < bubbleCount; ++b) {
        const double at = random.Between(0.0, static_cast<double>(total) / rate - 0.05);
        const double hz = random.Between(Num(p, "bubbleLow", 400.0), Num(p, "bubbleHigh", 1200.0));
        AddTone(s, rate, at, hz, hz * 1.6, 0.003, 0.025, Num(p, "bubbleAmp", 0.3), {1.0});
    }
    // Bubbles are already mixed in, so those near the seam are cross-faded too. A loop skips
    // FadeEnds, which would leave a dip at every repeat.
    if (loop) return CloseLoop(s, loopCount, total - loopCount);
    // One-shots: a start swells in, a stop fades away.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        // A start reaches full level after a quarter of its length; a stop is down to 0.25 at the
        // halfway point.
        s[i] *= shape == "start" ? std::min(1.0, u * 4.0) : (1.0 - u) * (1.0 - u);
    }
    FadeEnds(s, rate);
    return s;
}

// A soft loop: a pad on each chord, a plucked arpeggio over it, a round bass and a light shaker. Notes
// that ring past the end are wrapped onto the start, so the loop has no seam.
std::vector<double> Music(const Json& p, int rate, Random& random) {
    const double bpm = Num(p, "bpm", 96.0);
    const auto chords = p.find("chords");
    if (chords == p.end() || !chords->is_array() || chords->empty())
        throw std::runtime_error("params.chords is not a list of chords");
    // At 96 bpm a beat is 0.625 s and a bar 2.5 s, so four chords make a loop of 10 s.
    const double beat = 60.0 / bpm;
    const double bar = 4.0 * beat;
    const std::size_t loop =
        static_cast<std::size_t>(std::round(bar * static_cast<double>(chords->size()) * rate));
    // The second half catches notes that ring past the loop. A pad note lasts 0.35 + 7 * 0.9 =
    // 6.65 s, so one starting at 7.5 s of a 10 s loop ends at 14.15 s, well within the 20 s here.
    std::vector<double> s(loop * 2, 0.0);
    const std::vector<double> arp = Nums(p, "arpeggio");
    const std::vector<double> pad = {1.0, 0.25, 0.08};
    const std::vector<double> pluck = {1.0, 0.4, 0.15, 0.05};
    for (std::size_t c = 0; c < chords->size(); ++c) {
        const Json& chord = (*chords)[c];
        // An empty chord has to be refused here, because the bass reads its first note and the
        // arpeggio takes a remainder by its size.
        if (!chord.is_array() || chord.empty())
            throw std::runtime_error(fmt::format("params.chords[{}] is empty", c));
        const double start = bar * static_cast<double>(c);
        for (const Json& note : chord)
            AddTone(s, rate, start, MidiHz(note.get<double>()), MidiHz(note.get<double>()), 0.35, 0.9,
                    Num(p, "padLevel", 0.12), pad);
        // The bass plays the chord's first note an octave down, on the first and third beats.
        const double root = chord[0].get<double>() - 12.0;
        for (int b = 0; b < 4; b += 2)
            AddTone(s, rate, start + b * beat, MidiHz(root), MidiHz(root), 0.01, 0.35,
                    Num(p, "bassLevel", 0.3), {1.0, 0.2});
        for (std::size_t k = 0; k < 8 && !arp.empty(); ++k) {
            // Arpeggio entries are positions in the chord, not pitches, and wrap round: 4 in a
            // three-note chord picks note 1. They must not be negative.
            const auto index = static_cast<std::size_t>(arp[k % arp.size()]) % chord.size();
            const double note = chord[index].get<double>() + 12.0;
            AddTone(s, rate, start + static_cast<double>(k) * beat / 2.0, MidiHz(note), MidiHz(note), 0.004,
                    0.18, Num(p, "pluckLevel", 0.16), pluck);
        }
        for (int b = 0; b < 8; ++b) {
            // The half step puts each shake midway between two arpeggio notes: at 96 bpm the notes
            // fall at 0 and 0.3125 s, the first shake at 0.156 s.
            const auto at = static_cast<std::size_t>((start + (b + 0.5) * beat / 2.0) * rate);
            const double shaker = Num(p, "shakerLevel", 0.03);
            for (std::size_t i = 0; i < static_cast<std::size_t>(0.04 * rate) && at + i < s.size(); ++i) {
                const double t = static_cast<double>(i) / rate;
                const double white = random.Between(-1.0, 1.0);
                s[at + i] += shaker * std::exp(-t / 0.012) * white;
            }
        }
    }
    // The tails are added at full strength, since they continue notes that are still sounding when
    // the loop comes round. Fading them would make the seam audible.
    std::vector<double> out(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(loop));
    for (std::size_t i = 0; i < loop; ++i)
        out[i] += s[loop + i];
    return out;
}

// Sets the loudest 50 ms to `level` dBFS, keeping the peak below -1 dBFS.
void Normalise(std::vector<double>& s, double level, int rate) {
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(0.05 * rate));
    double loudest = 0.0;
    double sum = 0.0;
    double peak = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += s[i] * s[i];
        // A running sum of squares: the sample leaving the window is taken off, so the cost does
        // not grow with the window's length.
        if (i >= window) sum -= s[i - window] * s[i - window];
        // Until the window has filled, the mean is taken over the samples so far, so clips shorter
        // than 50 ms are measured too.
        loudest = std::max(loudest, sum / static_cast<double>(std::min(window, i + 1)));
        peak = std::max(peak, std::fabs(s[i]));
    }
    // Silence, or an empty clip, is left as it is; the gain would otherwise divide by zero.
    if (loudest <= 0.0) return;
    double gain = std::pow(10.0, level / 20.0) / std::sqrt(loudest);
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    // The peak limit wins over the level. With a peak of 0.6 and a gain of 2, 1.2 is above 0.891,
    // so the gain falls to 1.485 and the clip ends up quieter than asked.
    if (peak * gain > ceiling) gain = ceiling / peak;
    for (double& v : s)
        v *= gain;
}

} // namespace

std::vector<std::int16_t> Render(const Recipe& recipe, int sampleRate) {
    // Each recipe gets its own generator, so a clip does not depend on which others were rendered
    // before it.
    Random random(recipe.seed);
    std::vector<double> s;
    try {
        if (recipe.kind == "blip")
            s = Blip(recipe.params, sampleRate, random);
        else if (recipe.kind == "noise")
            s = Noise(recipe.params, sampleRate, random);
        else if (recipe.kind == "engine")
            s = Engine(recipe.params, sampleRate, random);
        else if (recipe.kind == "music")
            s = Music(recipe.params, sampleRate, random);
        else
            throw std::runtime_error(
                fmt::format("kind \"{}\" is not blip, noise, engine or music", recipe.kind));
    } catch (const std::exception& error) {
        // The type is narrowed to runtime_error and the clip named, so JSON type errors from the
        // makers reach the caller in the same form as their own complaints.
        throw std::runtime_error(fmt::format("{}: {}", recipe.name, error.what()));
    }
    Normalise(s, recipe.level, sampleRate);
    std::vector<std::int16_t> pcm(s.size());
    // Scaling by 32767 on both sides keeps the wave symmetric; -32768 is never produced.
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    return pcm;
}

// A 64-bit FNV-1a hash over the sample bytes. Low byte first, whatever the machine's own order, so
// the same samples give the same text everywhere: -2 is fed as FE, then FF.
std::string HashPcm(const std::vector<std::int16_t>& samples) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::int16_t sample : samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        for (const unsigned byte : {static_cast<unsigned>(bits & 0xFFu), static_cast<unsigned>(bits >> 8u)}) {
            hash ^= byte;
            hash *= 0x100000001b3ull;
        }
    }
    // Padding with zeros keeps the text 16 digits long, so hashes can be compared as plain
    // strings.
    return fmt::format("{:016x}", hash);
}

std::vector<unsigned char> Wav(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::vector<unsigned char> out;
    // Values are written byte by byte, lowest first, as WAV requires, independent of the host's
    // byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<unsigned char>(v & 0xFFu));
        out.push_back(static_cast<unsigned char>(v >> 8u));
    };
    // Copies exactly four characters, without the terminating zero, which is why "fmt " needs its
    // trailing space.
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The size counts what follows this field: 4 for the form name, 24 for the format chunk, 8 for
    // the data header, then the samples.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: one channel of two bytes per sample. This and the two fields below must
    // change together if the sample format does.
    u32(static_cast<std::uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    for (const std::int16_t v : samples)
        u16(static_cast<std::uint16_t>(v));
    return out;
}

std::optional<Book> ReadBook(const std::string& text, std::string& error) {
    // Comments in the book are accepted, and a syntax error comes back as a discarded value
    // instead of an exception.
    const Json doc = Json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Book book;
    book.sampleRate = doc.value("sampleRate", 22050);
    book.quality = doc.value("quality", 4);
    const auto clips = doc.find("clips");
    if (clips == doc.end() || !clips->is_array()) {
        error = "clips: expected an array of recipes";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < clips->size(); ++i) {
        const Json& c = (*clips)[i];
        Recipe r;
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string() || !c.contains("kind") ||
            !c["kind"].is_string()) {
            // One bad entry refuses the whole book, and the index in the message counts from 0.
            error = fmt::format("clips[{}]: needs a name and a kind", i);
            return std::nullopt;
        }
        r.name = c["name"].get<std::string>();
        r.kind = c["kind"].get<std::string>();
        r.seed = c.value("seed", 1u);
        r.level = c.value("level", -20.0);
        // Parameters are taken over unchecked; the makers check them when the clip is rendered.
        r.params = c.value("params", Json::object());
        r.pcmHash = c.value("pcmHash", std::string());
        book.recipes.push_back(std::move(r));
    }
    return book;
}

nlohmann::ordered_json WriteBook(const Book& book, const nlohmann::ordered_json& original) {
    nlohmann::ordered_json out = original;
    // Hashes are matched to clips by position, so the recipes must still be in the order ReadBook
    // gave them. Everything else in the original, key order included, is carried over.
    for (std::size_t i = 0; i < book.recipes.size() && i < out["clips"].size(); ++i)
        out["clips"][i]["pcmHash"] = book.recipes[i].pcmHash;
    return out;
}

} // namespace soundsynth
