// soundsynth: renders every clip of a recipe book (data/sounds/clips/synth.json) and encodes each with
// oggenc into the book's folder, recording the hash of the samples beside the recipe. With --check it only
// renders and compares the hashes: non-zero when a recipe no longer gives the clip that was committed.
//
//     soundsynth data/sounds/clips/synth.json          # regenerate (needs oggenc, from vorbis-tools)
//     soundsynth data/sounds/clips/synth.json --check  # verify, no encoder needed
#include "tools/soundsynth/Synth.h"

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs oggenc with a fixed argument list (no shell); true when it exits 0.
bool Encode(const std::filesystem::path& wav, const std::filesystem::path& ogg, int quality) {
    const std::string q = std::to_string(quality);
    const std::string in = wav.string();
    const std::string out = ogg.string();
    std::vector<std::string> args = {"oggenc", "-Q", "-q", q, "--serial", "1", "-o", out, in};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "oggenc", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundsynth BOOK.json [--check]\n");
        return 2;
    }
    const std::filesystem::path bookFile = argv[1];
    const bool check = argc > 2 && std::string(argv[2]) == "--check";
    std::ifstream in(bookFile);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<soundsynth::Book> read = soundsynth::ReadBook(text.str(), error);
    if (!read) {
        std::fprintf(stderr, "%s: %s\n", bookFile.string().c_str(), error.c_str());
        return 1;
    }
    soundsynth::Book book = *read;
    const std::filesystem::path folder = bookFile.parent_path();
    int problems = 0;
    for (soundsynth::Recipe& recipe : book.recipes) {
        std::vector<std::int16_t> pcm;
        try {
            pcm = soundsynth::Render(recipe, book.sampleRate);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s: %s\n", bookFile.string().c_str(), failure.what());
            ++problems;
            continue;
        }
        const std::string hash = soundsynth::HashPcm(pcm);
        if (check) {
            if (hash != recipe.pcmHash) {
                std::fprintf(stderr, "%s: renders %s, the book says %s\n", recipe.name.c_str(), hash.c_str(),
                             recipe.pcmHash.c_str());
                ++problems;
            }
            continue;
        }
        const std::filesystem::path wav =
            std::filesystem::temp_directory_path() / (recipe.name + ".soundsynth.wav");
        const std::vector<unsigned char> bytes = soundsynth::Wav(pcm, book.sampleRate);
        std::ofstream(wav, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const std::filesystem::path ogg = folder / (recipe.name + ".ogg");
        if (!Encode(wav, ogg, book.quality)) {
            std::fprintf(stderr, "%s: oggenc failed (is vorbis-tools installed?)\n", recipe.name.c_str());
            ++problems;
        }
        std::filesystem::remove(wav);
        recipe.pcmHash = hash;
        std::printf("%-28s %6.2f s  %s\n", (recipe.name + ".ogg").c_str(),
                    static_cast<double>(pcm.size()) / book.sampleRate, hash.c_str());
    }
    if (!check && problems == 0) {
        const nlohmann::ordered_json original =
            nlohmann::ordered_json::parse(text.str(), nullptr, true, true);
        std::ofstream(bookFile) << soundsynth::WriteBook(book, original).dump(2) << "\n";
    }
    if (check && problems == 0) std::printf("%zu clips match their recipes\n", book.recipes.size());
    return problems == 0 ? 0 : 1;
}
