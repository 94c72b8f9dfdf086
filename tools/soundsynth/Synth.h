// The game's sounds, made from numbers: each clip is a recipe (a kind and its parameters, with a seed for
// every random draw) rendered to mono samples at one rate, its loudness set to the recipe's level so no
// sound jumps out. One-shots fade in and out over a few milliseconds; loops are cross-faded over their seam,
// so neither clicks. Rendering is deterministic: the same recipe gives the same samples, which the 64-bit
// hash of the 16-bit samples checks.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace soundsynth {

struct Recipe {
    std::string name; // the clip's file name without ".ogg"
    std::string kind; // "blip", "noise", "engine", "music"
    unsigned seed = 1;
    double level = -20.0; // dBFS of the loudest 50 ms
    nlohmann::json params = nlohmann::json::object();
    std::string pcmHash; // hex hash of the samples the tool last encoded
};

struct Book {
    int sampleRate = 22050;
    int quality = 4; // the encoder's quality setting
    std::vector<Recipe> recipes;
};

// The book in `text`, or nothing with `error` set (naming the recipe and the field).
std::optional<Book> ReadBook(const std::string& text, std::string& error);
nlohmann::ordered_json WriteBook(const Book& book, const nlohmann::ordered_json& original);

// The clip's 16-bit samples; an unknown kind or a bad parameter throws std::runtime_error naming it.
std::vector<std::int16_t> Render(const Recipe& recipe, int sampleRate);
std::string HashPcm(const std::vector<std::int16_t>& samples);
// A RIFF WAVE file of mono 16-bit samples.
std::vector<unsigned char> Wav(const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace soundsynth
