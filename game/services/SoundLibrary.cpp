/*
 * Finds sound effects by name, reading each JSON file on the first request and answering later
 * ones from a map. Find checks the name, Load reads and checks the fields, and the result goes
 * into the map even when it is null, which is why a broken effect is neither read nor reported
 * again. Callers asking for the same name share one SoundEffect and so its play state. The library
 * owns the effects, and pointers from Find end with it.
 */
#include "game/services/SoundLibrary.h"

#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"
#include "engine/data/DataReader.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <utility>

namespace game {

namespace {

using engine::DataReader;

// These names are the spelling used in the effect files and are matched exactly, upper and lower
// case included. Renaming one here makes files that use it fail to load.
constexpr std::array<std::pair<std::string_view, SoundEffect::Mode>, 3> MODES{{
    {"Random", SoundEffect::Mode::Random},
    {"RandomNonLast", SoundEffect::Mode::RandomNonLast},
    {"SequentialAutoReset", SoundEffect::Mode::SequentialAutoReset},
}};
constexpr std::array<std::pair<std::string_view, SoundEffect::ConcurrentLimit>, 3> LIMITS{{
    {"None", SoundEffect::ConcurrentLimit::None},
    {"DontPlay", SoundEffect::ConcurrentLimit::DontPlay},
    {"RestartOldest", SoundEffect::ConcurrentLimit::RestartOldest},
}};

// Looks the text up in the table and writes the matching value to `out`. An empty text counts as
// success and leaves `out` as it was. An unknown one leaves `out` alone too and reports the
// choices: "Loop" as a limit gives "Loop" is not one of None, DontPlay, RestartOldest. Load
// ignores the result and relies on the reader's error count instead.
template <typename T, std::size_t N>
bool ReadChoice(DataReader& reader, const DataReader::Json& root, std::string_view key,
                const std::array<std::pair<std::string_view, T>, N>& choices, T& out) {
    std::string text;
    if (!reader.String(root, "", key, text)) return false;
    if (text.empty()) return true;
    for (const auto& [choiceName, value] : choices) {
        if (choiceName != text) continue;
        out = value;
        return true;
    }
    std::string known;
    for (const auto& choice : choices)
        known += (known.empty() ? "" : ", ") + std::string(choice.first);
    reader.Error(key, fmt::format("\"{}\" is not one of {}", text, known));
    return false;
}

// A clip path stays inside the sounds folder: relative, no "..", and an .ogg or .wav file.
bool SafeClipPath(const std::filesystem::path& path) {
    // Joining an absolute path, or one with a drive name, to the sounds folder can replace the
    // folder instead of extending it. The empty path is what Load passes for an entry that is not
    // text.
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    // Compares whole path parts, so "../a.ogg" is refused while "a..b.ogg" is allowed.
    for (const auto& part : path)
        if (part == "..") return false;
    const std::string extension = path.extension().string();
    return extension == ".ogg" || extension == ".wav";
}

} // namespace

// Reads nothing yet; it only keeps the folder path and the address of the file source.
SoundLibrary::SoundLibrary(std::filesystem::path dataFolder, const engine::FileSource& files)
    : folder(std::move(dataFolder) / FOLDER), source(&files) {}

// With no dot or slash allowed, a name cannot point outside the folder once Find adds ".json".
// "ui_click" passes; "UI_Click" and "ui/click" do not.
bool SoundLibrary::IsValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

SoundEffect* SoundLibrary::Find(std::string_view name) {
    if (const auto found = effects.find(name); found != effects.end()) return found->second.get();
    std::unique_ptr<SoundEffect> effect;
    if (!IsValidName(name)) {
        engine::Log::Error(
            fmt::format("[Audio] \"{}\" is not a sound effect name (lower-case letters, digits and "
                        "underscores); it plays nothing",
                        name));
    } else {
        const std::string file = std::string(name) + ".json";
        effect = Load(folder / file, std::string(FOLDER) + "/" + file, folder, *source);
    }
    // Taken before the move below, which leaves `effect` empty. The object itself does not move,
    // so the pointer stays good as the map grows.
    SoundEffect* result = effect.get();
    effects.emplace(std::string(name), std::move(effect));
    return result;
}

// Lists by file name alone without opening the files, so a broken effect appears here although
// Find returns nullptr for it. A folder that cannot be listed gives an empty result.
std::vector<std::string> SoundLibrary::Names() const {
    std::vector<std::string> names;
    for (const std::string& file : source->List(folder.string()).value_or(std::vector<std::string>())) {
        const std::filesystem::path path(file);
        if (path.extension() == ".json" && IsValidName(path.stem().string()))
            names.push_back(path.stem().string());
    }
    return names;
}

std::unique_ptr<SoundEffect> SoundLibrary::Load(const std::filesystem::path& file, const std::string& label,
                                                const std::filesystem::path& clipRoot,
                                                const engine::FileSource& source) {
    DataReader reader(label);
    // Declared after the reader, so it is destroyed first on every return, while the reader still
    // exists.
    const DataReader::Outcome outcome(reader, "the sound plays nothing");
    const std::optional<DataReader::Json> doc = reader.ReadFile(file, source);
    if (!doc || !reader.IsObject(*doc)) return nullptr;
    const DataReader::Json& root = *doc;
    if (!reader.Version(root, VERSION, DataReader::Newer::ReadKnown)) return nullptr;
    // A new field must be added to this list as well as read below.
    reader.WarnUnknown(root, "",
                       {"version", "clips", "volume", "minDelay", "concurrentLimit", "maxConcurrentSounds",
                        "sequentialResetTime", "mode", "mixerAttach", "looping", "pitch"});

    auto effect = std::make_unique<SoundEffect>();
    // The name comes from the file name, so for effects loaded by Find it equals the name that was
    // asked for.
    effect->name = file.stem().string();
    reader.Number(root, "", "volume", effect->volume, DataReader::Range::Closed(0.0, 1.0));
    reader.Number(root, "", "minDelay", effect->minDelay, DataReader::Range::Closed(0.0, 60.0));
    ReadChoice(reader, root, "concurrentLimit", LIMITS, effect->concurrentLimit);
    reader.Int(root, "", "maxConcurrentSounds", effect->maxConcurrentSounds, 0, 64);
    reader.Number(root, "", "sequentialResetTime", effect->sequentialResetTime,
                  DataReader::Range::Closed(0.0, 60.0));
    ReadChoice(reader, root, "mode", MODES, effect->mode);
    reader.String(root, "", "mixerAttach", effect->mixerAttach, DataReader::Need::Optional, true);
    reader.Bool(root, "", "looping", effect->looping);
    // The same bounds to which SoundEffect::Play clamps the pitch.
    reader.Number(root, "", "pitch", effect->pitch,
                  DataReader::Range::Closed(SoundEffect::MIN_PITCH, SoundEffect::MAX_PITCH));

    std::vector<std::filesystem::path> clipFiles;
    if (const DataReader::Json* clips = reader.Array(root, "", "clips", DataReader::Need::Required)) {
        for (std::size_t i = 0; i < clips->size(); ++i) {
            const DataReader::Json& item = (*clips)[i];
            // An entry that is not text becomes an empty path, so wrong types and bad paths share
            // one error. The loop carries on after it: [3, "../a.ogg"] reports items 0 and 1.
            const std::filesystem::path path = item.is_string() ? item.get<std::string>() : std::string();
            if (!SafeClipPath(path)) {
                reader.Error(DataReader::Item("clips", i),
                             "expected the path of an .ogg or .wav file inside the sounds folder");
                continue;
            }
            clipFiles.push_back(path);
        }
    }
    // Checked once, after all fields, so one load reports every error found. No clip is read for
    // an effect that is refused.
    if (reader.Errors() > 0) return nullptr;
    for (const std::filesystem::path& path : clipFiles)
        effect->clips.push_back(engine::SoundClip::Load(clipRoot / path, source));
    return effect;
}

} // namespace game
