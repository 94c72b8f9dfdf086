#include "tests/fuzz/FuzzLoaders.h"

#include "engine/data/DataReader.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/Prefs.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/Font.h"
#include "engine/render/ModelDescription.h"
#include "engine/render/ModelPalette.h"
#include "engine/render/Texture.h"
#include "game/boat/BoatTuning.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelListFile.h"
#include "game/level/TrashSettings.h"
#include "game/services/ObrikGameConfig.h"
#include "game/services/PersistentData.h"
#include "game/view/CameraPreset.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unistd.h>

namespace fuzzing {
namespace {

namespace fs = std::filesystem;
using Result = std::optional<std::string>;

// A fresh folder per input, removed with everything in it.
class Scratch {
public:
    Scratch() {
        static std::atomic<long> counter{0};
        path = fs::temp_directory_path() /
               ("riversweep-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    fs::path Write(const std::string& name, std::string_view bytes) const {
        const fs::path file = path / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path path;
};

Result Prefs(std::string_view input) {
    Scratch scratch;
    const fs::path file = scratch.Write("prefs.json", input);
    engine::Prefs store;
    switch (store.Load(file)) {
    case engine::Prefs::LoadResult::Recovered:
        // Moved aside byte for byte, and the store starts empty.
        if (Scratch::Read(scratch.path / "prefs.json.corrupt-1") != input) return "the damaged copy differs";
        if (store.Serialise() != engine::Prefs().Serialise()) return "a refused file left values behind";
        return std::nullopt;
    case engine::Prefs::LoadResult::Loaded: {
        const std::string first = store.Serialise();
        store.SetString("__fuzz__", "x");
        store.DeleteKey("__fuzz__");
        if (!store.Flush()) return "the save failed";
        engine::Prefs again;
        if (again.Load(file) != engine::Prefs::LoadResult::Loaded) return "the saved file does not load";
        if (again.Serialise() != first) return "the saved store reads back different";
        return std::nullopt;
    }
    default:
        return "a regular file was not read";
    }
}

template <typename Record> Result StoredRecord(std::string_view input) {
    engine::Prefs store;
    game::PersistentData::SetStore(&store);
    const std::string text(input);
    store.SetString("RECORD", text);
    const Record read = game::PersistentData::LoadJsonData<Record>("RECORD");
    Result result;
    if (store.GetString("RECORD") != text) result = "reading changed the stored text";
    game::PersistentData::SaveJsonData(read, "RECORD");
    const std::string saved = store.GetString("RECORD");
    const Record again = game::PersistentData::LoadJsonData<Record>("RECORD");
    game::PersistentData::SaveJsonData(again, "RECORD");
    if (!result && store.GetString("RECORD") != saved) result = "the saved record reads back different";
    game::PersistentData::SetStore(nullptr);
    return result;
}

Result Level(std::string_view input) {
    engine::DataReader reader("level.json");
    const auto root = reader.Parse(input);
    if (!root) return std::nullopt;
    const auto level = game::LevelFile::FromJson(*root, "level.json");
    if (!level) return std::nullopt;
    const auto again = game::LevelFile::FromJson(nlohmann::json::parse(level->ToJson().dump()), "saved.json");
    if (!again) return "the saved level does not load";
    if (!(*again == *level)) return "the saved level reads back different";
    return std::nullopt;
}

Result LevelList(std::string_view input) {
    Scratch scratch;
    scratch.Write("levels/list.json", input);
    scratch.Write("levels/a.json", "{}");
    std::vector<std::string> files;
    const game::LevelList list = game::LevelListFile::Load(scratch.path, "levels/list.json", &files);
    if (files.size() != static_cast<std::size_t>(list.Count())) return "the entries and the files differ";
    return std::nullopt;
}

Result Config(std::string_view input) {
    Scratch scratch;
    const fs::path file = scratch.Write("config.json", input);
    game::ObrikGameConfig config;
    const bool read = config.OverlayFromFile(file);
    if (!read) {
        engine::DataReader reader("config.json");
        // A refused file changes nothing; one that parses as something else than an object does neither.
        if (!(config == game::ObrikGameConfig{}) && !reader.Parse(input))
            return "a refused file changed values";
        return std::nullopt;
    }
    game::ObrikGameConfig again;
    again.Overlay(nlohmann::json::parse(config.ToJson().dump()), "saved");
    if (!(again == config)) return "the configuration reads back different";
    return std::nullopt;
}

Result Model(std::string_view input) {
    const auto palette = engine::ModelPalette::Parse(input, "palette.json");
    (void)palette;
    (void)engine::ModelDescription::Parse(input, "model.json", engine::ModelPalette{});
    return std::nullopt;
}

Result Animation(std::string_view input) {
    (void)engine::AnimationLibrary::Parse(input, "animations.json");
    return std::nullopt;
}

Result CameraPresetFile(std::string_view input) {
    Scratch scratch;
    const fs::path file = scratch.Write("preset.json", input);
    const auto preset = game::CameraPreset::Load(file);
    if (!preset) return std::nullopt;
    if (!preset->Save(scratch.path / "saved.json")) return "the preset could not be saved";
    const auto again = game::CameraPreset::Load(scratch.path / "saved.json");
    if (!again) return "the saved preset does not load";
    // The name comes from the file's name.
    game::CameraPreset renamed = *again;
    renamed.name = preset->name;
    if (!(renamed == *preset)) return "the saved preset reads back different";
    return std::nullopt;
}

template <typename Tuning> Result TuningFile(std::string_view input) {
    Scratch scratch;
    const fs::path file = scratch.Write("tuning.json", input);
    const Tuning tuning = Tuning::Load(file, "tuning.json");
    if (!tuning.Save(scratch.path / "saved.json", "saved.json")) return "the tuning could not be saved";
    if (!(Tuning::Load(scratch.path / "saved.json", "saved.json") == tuning))
        return "the saved tuning reads back different";
    return std::nullopt;
}

Result Replay(std::string_view input) {
    Scratch scratch;
    const fs::path file = scratch.Write("run.jsonl", input);
    const auto recording = engine::InputRecording::Read(file);
    if (!recording) return std::nullopt;
    std::string text = engine::InputRecording::HeaderLine(recording->header) + "\n";
    for (const engine::InputEvent& event : recording->events)
        text += engine::InputRecording::EventLine(event) + "\n";
    const auto again = engine::InputRecording::Read(scratch.Write("saved.jsonl", text));
    if (!again) return "the saved recording does not load";
    if (again->events != recording->events || again->header != recording->header)
        return "the saved recording reads back different";
    return std::nullopt;
}

// The shipped font with a quick bake of three letters, so each input costs little.
engine::FontBakeSettings FuzzFontSettings() {
    engine::FontBakeSettings settings;
    settings.bakeSize = 12.0f;
    settings.padding = 2;
    settings.ranges = {{U'A', U'C'}};
    settings.atlasWidth = 64;
    return settings;
}

// A cache that is not used is baked again and rewritten; either way the font is the fresh bake's and the
// file afterwards is the cache a fresh bake writes.
Result FontAtlas(std::string_view input) {
    static const std::string FONT = std::string(RIVERSWEEP_SOURCE_DIR) + "/data/fonts/Quicksand-Bold.ttf";
    static const engine::FontBakeSettings SETTINGS = FuzzFontSettings();
    static const std::shared_ptr<engine::Font> fresh = engine::Font::Load(FONT, SETTINGS);
    static const std::string reference = [] {
        Scratch scratch;
        const fs::path file = scratch.path / "font-atlas.bin";
        engine::Font::Load(FONT, SETTINGS, engine::FileSource::Platform(), file);
        return Scratch::Read(file);
    }();
    if (!fresh || reference.empty()) return "the font does not bake";
    Scratch scratch;
    const fs::path file = scratch.Write("font-atlas.bin", input);
    const std::shared_ptr<engine::Font> font =
        engine::Font::Load(FONT, SETTINGS, engine::FileSource::Platform(), file);
    if (!font) return "the font does not load";
    if (font->Atlas()->Image().Data() != fresh->Atlas()->Image().Data()) return "the atlas pixels differ";
    for (char32_t c = U'A'; c <= U'C'; ++c) {
        const engine::Font::Glyph& a = *font->FindGlyph(c);
        const engine::Font::Glyph& b = *fresh->FindGlyph(c);
        if (a.uvMin != b.uvMin || a.uvMax != b.uvMax || a.offset != b.offset || a.size != b.size ||
            a.advance != b.advance)
            return "a glyph differs";
        for (char32_t d = U'A'; d <= U'C'; ++d)
            if (font->Kerning(c, d) != fresh->Kerning(c, d)) return "the kerning differs";
    }
    if (font->Ascent() != fresh->Ascent() || font->Descent() != fresh->Descent() ||
        font->LineGap() != fresh->LineGap() || font->KerningPairs() != fresh->KerningPairs())
        return "the line metrics differ";
    if (Scratch::Read(file) != reference) return "the cache left behind is not a fresh bake's";
    return std::nullopt;
}

} // namespace

const std::vector<FuzzLoader>& FuzzLoaders() {
    static const std::vector<FuzzLoader> loaders = {
        {"prefs", Prefs},
        {"record_gamecontroller", StoredRecord<game::GameController::Data>},
        {"record_level", StoredRecord<game::LevelController::Data>},
        {"level", Level},
        {"level_list", LevelList},
        {"config", Config},
        {"model", Model},
        {"animation", Animation},
        {"camera_preset", CameraPresetFile},
        {"tuning_boat", TuningFile<game::BoatTuning>},
        {"tuning_trash", TuningFile<game::TrashSettings>},
        {"replay", Replay},
        {"font_atlas", FontAtlas},
    };
    return loaders;
}

const FuzzLoader* FindFuzzLoader(std::string_view name) {
    for (const FuzzLoader& loader : FuzzLoaders())
        if (name == loader.name) return &loader;
    return nullptr;
}

} // namespace fuzzing
