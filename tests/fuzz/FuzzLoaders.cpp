/*
 * Feeds arbitrary bytes to the game's parsers and judges the outcome by rules that hold for any
 * input. FuzzLoaders pairs a name with a check, and a check returns nothing when the input passes
 * or a message naming the broken rule. Many checks let a refused input pass, and where an input is
 * accepted they often write the result out, read it again and compare. Checks that need files work
 * in a Scratch folder. Checks of stored records lend PersistentData a local store and must take it
 * back before that store is destroyed.
 */
#include "tests/fuzz/FuzzLoaders.h"

#include "engine/audio/SoundClip.h"
#include "engine/data/DataIndex.h"
#include "engine/data/DataReader.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/Prefs.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/Font.h"
#include "engine/render/ModelDescription.h"
#include "engine/render/ModelPalette.h"
#include "engine/render/Texture.h"
#include "game/boat/BoatTuning.h"
#include "game/boat/BoatVisualData.h"
#include "game/campaign/LevelController.h"
#include "game/control/DebugUI.h"
#include "game/control/GameController.h"
#include "game/customize/UnlockPagesFile.h"
#include "game/customize/UnlockSystem.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelListFile.h"
#include "game/level/SceneryRegistry.h"
#include "game/level/TrashSettings.h"
#include "game/services/ObrikGameConfig.h"
#include "game/services/PersistentData.h"
#include "game/services/SoundEffect.h"
#include "game/services/SoundLibrary.h"
#include "game/view/CameraPreset.h"
#include "game/view/VisualController.h"
#include "game/view/VisualPresetFile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>
#include <unistd.h>

namespace fuzzing {
namespace {

namespace fs = std::filesystem;
using Result = std::optional<std::string>;

// A fresh folder per input, removed with everything in it.
class Scratch {
public:
    // The process id keeps parallel runs apart and the counter keeps folders within one process
    // apart, even when two Scratch objects are alive together, as in FontAtlas.
    Scratch() {
        static std::atomic<long> counter{0};
        path = fs::temp_directory_path() /
               ("riversweep-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    // The error_code overload is used because an exception leaving a destructor would end the
    // program.
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Each object owns its folder. A copy would delete it while the other object still used it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    // Creates the parent folders too, so names such as "levels/list.json" work. The stream is a
    // temporary that closes at the end of its statement, so the bytes are on file before the path
    // is returned.
    fs::path Write(const std::string& name, std::string_view bytes) const {
        const fs::path file = path / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // difference in the caller's comparison unless the expected text is empty too.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path path;
};

// Two outcomes are allowed for any bytes: the file is refused and set aside, or it loads and
// survives a save. Anything else fails, because the file was written just before.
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
        // Setting and deleting a key means the store has been changed since Load when Flush is
        // called, so the save is put to use.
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

// There is no early return after SetStore, because the global pointer has to be cleared before the
// local store goes out of scope. That is why a failure is kept in result until the end.
template <typename Record> Result StoredRecord(std::string_view input) {
    engine::Prefs store;
    game::PersistentData::SetStore(&store);
    const std::string text(input);
    store.SetString("RECORD", text);
    const Record read = game::PersistentData::LoadJsonData<Record>("RECORD");
    Result result;
    // Has to come before the first SaveJsonData, which overwrites the same key.
    if (store.GetString("RECORD") != text) result = "reading changed the stored text";
    game::PersistentData::SaveJsonData(read, "RECORD");
    // The input may differ from what the game writes in spacing or unknown fields, so it is not
    // compared with the saved text. The first save gives the normal form, and loading and saving
    // that must reproduce it exactly.
    const std::string saved = store.GetString("RECORD");
    const Record again = game::PersistentData::LoadJsonData<Record>("RECORD");
    game::PersistentData::SaveJsonData(again, "RECORD");
    if (!result && store.GetString("RECORD") != saved) result = "the saved record reads back different";
    game::PersistentData::SetStore(nullptr);
    return result;
}

// Input that is not JSON, or is JSON but not a level, passes by being refused. Only an accepted
// level has to survive the round trip.
Result Level(std::string_view input) {
    engine::DataReader reader("level.json");
    const auto root = reader.Parse(input);
    if (!root) return std::nullopt;
    const auto level = game::LevelFile::FromJson(*root, "level.json");
    if (!level) return std::nullopt;
    // Goes through dump and parse instead of handing the JSON value over directly, so the numbers
    // and strings are also tested as text.
    const auto again = game::LevelFile::FromJson(nlohmann::json::parse(level->ToJson().dump()), "saved.json");
    if (!again) return "the saved level does not load";
    if (!(*again == *level)) return "the saved level reads back different";
    return std::nullopt;
}

// The list is loaded whatever the input holds, with no way to refuse it. The rule is that Load
// reports one file for each level in the list, so the two can be used side by side by index.
// a.json gives a list something that exists to name.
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
    // Starts from the defaults, so a setting that ToJson left out would come back with its default
    // value and fail the comparison.
    game::ObrikGameConfig again;
    again.Overlay(nlohmann::json::parse(config.ToJson().dump()), "saved");
    if (!(again == config)) return "the configuration reads back different";
    return std::nullopt;
}

// The same bytes go to both parsers, and the description gets an empty palette. The results are
// not examined: the check returns no message, so only a crash, an uncaught exception or a
// sanitizer report can fail it.
Result Model(std::string_view input) {
    const auto palette = engine::ModelPalette::Parse(input, "palette.json");
    (void)palette;
    (void)engine::ModelDescription::Parse(input, "model.json", engine::ModelPalette{});
    return std::nullopt;
}

// Like Model, this only requires that Parse returns.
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
    // The two files are called preset.json and saved.json, so the names differ by design and are
    // made equal before the whole presets are compared.
    renamed.name = preset->name;
    if (!(renamed == *preset)) return "the saved preset reads back different";
    return std::nullopt;
}

// Load returns a tuning and not an optional, so no input is excused: even from damaged bytes it
// must produce values that can be saved and read back equal.
template <typename Tuning> Result TuningFile(std::string_view input) {
    Scratch scratch;
    const fs::path file = scratch.Write("tuning.json", input);
    const Tuning tuning = Tuning::Load(file, "tuning.json");
    if (!tuning.Save(scratch.path / "saved.json", "saved.json")) return "the tuning could not be saved";
    if (!(Tuning::Load(scratch.path / "saved.json", "saved.json") == tuning))
        return "the saved tuning reads back different";
    return std::nullopt;
}

// The recording is rebuilt line by line, the header first and then one line per event, which tests
// HeaderLine and EventLine against Read.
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

// The stored text of one key read by a component, beside another record that reading must leave alone.
class StoredText {
public:
    // PersistentData keeps a pointer to the store member, so the object has to stay where it is,
    // and copying is switched off below. The key pointer is kept without a copy and must outlive
    // the object.
    StoredText(const char* key, std::string_view input) : key(key), text(input) {
        game::PersistentData::SetStore(&store);
        store.SetString(key, text);
        store.SetString("OTHER", "{\"kept\": 1}");
    }
    // The body of a destructor runs before the members are destroyed, so the pointer is cleared
    // while the store still exists.
    ~StoredText() { game::PersistentData::SetStore(nullptr); }
    StoredText(const StoredText&) = delete;
    StoredText& operator=(const StoredText&) = delete;
    // Compares the exact text, so even rewriting the other record with different spacing counts as
    // a change.
    bool OtherKept() const { return store.GetString("OTHER") == "{\"kept\": 1}"; }
    engine::Prefs store;
    const char* key;
    std::string text;
};

Result DebugValues(std::string_view input) {
    StoredText stored(game::DebugUI::VALUES_KEY, input);
    game::DebugUI first;
    first.LoadPrefs();
    // Checked before the save below, which replaces the text under this key.
    if (stored.store.GetString(stored.key) != stored.text) return "reading changed the stored text";
    if (!stored.OtherKept()) return "reading changed another record";
    game::PersistentData::SaveJsonData(first.values, stored.key);
    game::DebugUI again;
    again.LoadPrefs();
    // Both sides go through the same conversion to JSON, so the comparison covers the fields that
    // conversion writes.
    if (nlohmann::ordered_json(again.values) != nlohmann::ordered_json(first.values))
        return "the saved values read back different";
    return std::nullopt;
}

std::shared_ptr<game::BoatVisualData> Skin(const std::string& name) {
    auto skin = std::make_shared<game::BoatVisualData>();
    skin->name = name;
    return skin;
}

// Three loaded skins; the first is the starter.
std::vector<game::UnlockSystem::Item> Skins() {
    // Makes new objects on each call. A check therefore calls it once and hands the same items to
    // everything it compares.
    return {Skin("tug"), Skin("canoe"), Skin("duck")};
}

// One of the unlock records; the other one holds a plain stored state.
template <bool LIST> Result UnlockRecord(std::string_view input) {
    // LIST decides which of the two keys gets the input. With true the bytes are the unlock list
    // and the selection is "canoe"; with false the bytes are the selection and the list holds tug
    // and canoe.
    StoredText stored(LIST ? game::UnlockSystem::KEY_UNLOCK_LIST : game::UnlockSystem::KEY_SELECTED_ITEM,
                      input);
    if (LIST)
        stored.store.SetString(game::UnlockSystem::KEY_SELECTED_ITEM, "canoe");
    else
        stored.store.SetString(game::UnlockSystem::KEY_UNLOCK_LIST, "[\"tug\", \"canoe\"]");
    const std::vector<game::UnlockSystem::Item> skins = Skins();
    // The starter and the pages are set before Setup, so that the stored names have skins to be
    // matched with. Both systems share the same skins, which lets their unlocked and selected
    // items be compared directly.
    auto setUp = [&skins](game::UnlockSystem& system) {
        system.starter = skins.front();
        system.pages.push_back(
            {.id = "Boats", .unlockType = game::UnlockSystem::UNLOCK_TYPE::Coins, .items = skins});
        system.Setup();
    };
    game::UnlockSystem first;
    setUp(first);
    if (!stored.OtherKept()) return "reading changed another record";
    // These two rules hold for any stored text: damaged data may lose unlocks, but the starter
    // stays available and something is selected.
    if (!first.IsItemUnlocked("tug")) return "the starter is not unlocked";
    if (!first.GetSelectedItem()) return "nothing is selected";
    // Both records are saved, so the second system reads only what the first one wrote and not the
    // raw input.
    first.SaveUnlockData();
    first.SaveSelectedData();
    game::UnlockSystem again;
    setUp(again);
    if (again.unlockedItems != first.unlockedItems || again.selectedItem != first.selectedItem)
        return "the saved unlock state reads back different";
    return std::nullopt;
}

Result SkinFile(std::string_view input) {
    Scratch scratch;
    const fs::path file = scratch.Write("skins/tug.json", input);
    const auto skin = game::BoatVisualData::Load(file, "skins/tug.json", nullptr);
    if (!skin) return std::nullopt;
    if (skin->name != "tug") return "the skin is not named after its file";
    // A JSON number such as 1e39 fits a double but not a float, so a colour that parses can still
    // end up infinite. All four channels are checked.
    for (const glm::vec4& color : skin->colors)
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(color[i])) return "a colour is not a number";
    return std::nullopt;
}

Result UnlockPages(std::string_view input) {
    const std::vector<game::UnlockSystem::Item> skins = Skins();
    game::UnlockSystem system;
    // Two empty pages are in place before Parse. The loop below goes over whatever pages the
    // system holds afterwards.
    system.pages.resize(2);
    const bool read = game::UnlockPagesFile::Parse(input, "tuning/unlocks.json", skins, system);
    // A null item is not among the skins, so it counts as unknown as well.
    auto known = [&skins](const game::UnlockSystem::Item& item) {
        return std::find(skins.begin(), skins.end(), item) != skins.end();
    };
    // The starter is only checked after a successful read, since a refused file may leave it
    // unset. The pages are checked in both cases, so a refusal must not leave unknown skins in
    // them.
    if (read && !known(system.starter)) return "the starter is not a loaded skin";
    for (const game::UnlockSystem::Page& page : system.pages) {
        if (!std::all_of(page.items.begin(), page.items.end(), known)) return "a page holds an unknown skin";
        for (const auto& list : page.earlyUnlockData.unlocks)
            if (!std::all_of(list.items.begin(), list.items.end(), known))
                return "an early unlock holds an unknown skin";
    }
    return std::nullopt;
}

// The scenery names are resolved against the default pieces. Whether the preset loads or is
// refused makes no difference to the result.
Result VisualPreset(std::string_view input) {
    Scratch scratch;
    const fs::path file = scratch.Write("presets/meadow.json", input);
    const auto preset =
        game::VisualPresetFile::Load(file, "presets/meadow.json", game::SceneryRegistry::WithDefaultPieces());
    (void)preset;
    return std::nullopt;
}

// A preset every list may name.
constexpr const char* LIST_PRESET = R"({"version": 1, "groundColor": "#74bf4e", "waterColor": "#2040f0",
  "dirtWaterColor": "#556644", "shadowColor": "#101010", "sandColor": "#eeddcc", "foliageColor": "#00ff00",
  "rockColor": "#888888", "skyTopColor": "#0000ff", "skyBottomColor": "#ffffff", "obstaclesTint": "#ffffff",
  "trashTint": "#ffffff", "scenery": {}})";

Result VisualPresetList(std::string_view input) {
    Scratch scratch;
    scratch.Write(game::VisualPresetFile::LIST_FILE, input);
    scratch.Write("presets/meadow.json", LIST_PRESET);
    // A valid preset outside the presets folder, so that a list naming a path such as
    // "../outside.json" has a real file to point at.
    scratch.Write("outside.json", LIST_PRESET);
    const auto presets =
        game::VisualPresetFile::LoadList(scratch.path, game::SceneryRegistry::WithDefaultPieces());
    // Parses without exceptions and with comments allowed. Malformed input gives a discarded
    // value, which is not an object, so named is 0 and no preset may be returned. Fewer presets
    // than entries is fine: a list of three with one bad entry may give two.
    const nlohmann::json list = nlohmann::json::parse(input, nullptr, false, true);
    const std::size_t named = list.is_object() && list.contains("presets") && list["presets"].is_array()
                                  ? list["presets"].size()
                                  : 0;
    if (presets.size() > named) return "more presets than the list names";
    return std::nullopt;
}

Result SoundEffectFile(std::string_view input) {
    Scratch scratch;
    const fs::path file = scratch.Write("sounds/click.json", input);
    scratch.Write("secret.wav", "RIFF");
    const auto effect = game::SoundLibrary::Load(file, "sounds/click.json", scratch.path / "sounds");
    if (!effect) return std::nullopt;
    // Written as a negated range so that NaN fails too: each comparison with NaN is false, which
    // makes the negation true. A plain test for below 0 or above 1 would let it through. The pitch
    // check works the same way.
    if (!(effect->volume >= 0.0f && effect->volume <= 1.0f)) return "the volume is out of range";
    if (!(effect->pitch >= game::SoundEffect::MIN_PITCH && effect->pitch <= game::SoundEffect::MAX_PITCH))
        return "the pitch is out of range";
    if (effect->maxConcurrentSounds < 0) return "a negative limit of sounds";
    return std::nullopt;
}

// A null clip means the decoder refused the bytes, which passes.
Result CheckClip(const std::shared_ptr<const engine::SoundClip>& clip) {
    if (!clip) return std::nullopt;
    // Must come before the next check, which divides by the channel count.
    if (clip->Channels() < 1 || clip->SampleRate() < 1) return "a clip without channels or rate";
    // A frame holds one sample per channel. A stereo clip with 7 samples leaves a remainder of 1
    // and fails.
    if (clip->Samples().size() % static_cast<std::size_t>(clip->Channels()) != 0)
        return "the samples do not fill whole frames";
    if (clip->Duration() > engine::SoundClip::MAX_SECONDS) return "a clip longer than a game sound";
    return std::nullopt;
}

// Both decoders get the same bytes, whatever format they look like. The span only borrows the
// input, and a message from the WAV decoder ends the check before the Ogg one runs.
Result SoundClipBytes(std::string_view input) {
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(input.data()),
                                               input.size());
    if (Result wav = CheckClip(engine::SoundClip::DecodeWav(bytes, "clip.wav"))) return wav;
    return CheckClip(engine::SoundClip::DecodeOgg(bytes, "clip.ogg"));
}

Result Index(std::string_view input) {
    const auto index = engine::DataIndex::Parse(input, "index.json");
    if (!index) return std::nullopt;
    const std::vector<std::string>& files = index->Files();
    // Checked on the list as Parse returns it, so the order has to come from the index and not
    // from the input.
    if (!std::is_sorted(files.begin(), files.end())) return "the files are not sorted";
    for (const std::string& file : files) {
        const fs::path path(file);
        if (path.is_absolute() || file.empty()) return "an entry outside the data folder";
        // Looks at whole path components, so "a..b" is allowed while "a/../b" is not.
        for (const fs::path& part : path)
            if (part == "..") return "an entry outside the data folder";
        // Each file must be found again through its folder: "fonts/a.ttf" has to appear as "a.ttf"
        // in the listing of "fonts". A file at the top level has an empty parent path, so List is
        // asked for the empty name.
        const auto listed = index->List(path.parent_path().generic_string());
        if (!listed || std::find(listed->begin(), listed->end(), path.filename().string()) == listed->end())
            return "a file is missing from its folder's listing";
    }
    return std::nullopt;
}

// The shipped font with a quick bake of three letters, so each input costs little.
engine::FontBakeSettings FuzzFontSettings() {
    engine::FontBakeSettings settings;
    settings.bakeSize = 12.0f;
    settings.padding = 2;
    // Both ends are included. FontAtlas loops over the same three letters, so the two have to
    // change together.
    settings.ranges = {{U'A', U'C'}};
    settings.atlasWidth = 64;
    return settings;
}

// A cache that is not used is baked again and rewritten; either way the font is the fresh bake's and the
// file afterwards is the cache a fresh bake writes.
Result FontAtlas(std::string_view input) {
    static const std::string FONT = std::string(RIVERSWEEP_SOURCE_DIR) + "/data/fonts/Quicksand-Bold.ttf";
    static const engine::FontBakeSettings SETTINGS = FuzzFontSettings();
    // Baked without a cache file, once per process, and shared by all inputs. The statics are
    // initialised in the order they are written, and this one needs the two above it.
    static const std::shared_ptr<engine::Font> fresh = engine::Font::Load(FONT, SETTINGS);
    // Loading with a cache path that does not exist yet makes Load write the file. Its bytes are
    // read before the lambda's Scratch removes the folder.
    static const std::string reference = [] {
        Scratch scratch;
        const fs::path file = scratch.path / "font-atlas.bin";
        engine::Font::Load(FONT, SETTINGS, engine::FileSource::Platform(), file);
        return Scratch::Read(file);
    }();
    if (!fresh || reference.empty()) return "the font does not bake";
    Scratch scratch;
    const fs::path file = scratch.Write("font-atlas.bin", input);
    // The input lies where Load looks for its cache, so the bytes are either accepted as the cache
    // or replaced.
    const std::shared_ptr<engine::Font> font =
        engine::Font::Load(FONT, SETTINGS, engine::FileSource::Platform(), file);
    if (!font) return "the font does not load";
    if (font->Atlas()->Image().Data() != fresh->Atlas()->Image().Data()) return "the atlas pixels differ";
    for (char32_t c = U'A'; c <= U'C'; ++c) {
        // The pointers are dereferenced directly, which relies on each letter in the loop being in
        // the baked range.
        const engine::Font::Glyph& a = *font->FindGlyph(c);
        const engine::Font::Glyph& b = *fresh->FindGlyph(c);
        if (a.uvMin != b.uvMin || a.uvMax != b.uvMax || a.offset != b.offset || a.size != b.size ||
            a.advance != b.advance)
            return "a glyph differs";
        // Kerning depends on the order of the letters, so A then B and B then A are both compared,
        // nine pairs in all.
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

// Each name is also the name of the seed folder under tests/fixtures/fuzz, so a new entry needs a
// folder with at least one input or FuzzCorpusTest fails. The table is built on the first call and
// never changed, so references and pointers into it stay valid until the program ends.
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
        {"record_debugui", DebugValues},
        {"record_visual", StoredRecord<game::VisualController::Data>},
        {"record_unlock_list", UnlockRecord<true>},
        {"record_unlock_selected", UnlockRecord<false>},
        {"skin", SkinFile},
        {"unlock_pages", UnlockPages},
        {"visual_preset", VisualPreset},
        {"visual_preset_list", VisualPresetList},
        {"sound_effect", SoundEffectFile},
        {"sound_clip", SoundClipBytes},
        {"data_index", Index},
        {"font_atlas", FontAtlas},
    };
    return loaders;
}

// Matches the whole name exactly and returns a pointer into the static table, which the caller
// must not free. An unknown name gives nullptr.
const FuzzLoader* FindFuzzLoader(std::string_view name) {
    for (const FuzzLoader& loader : FuzzLoaders())
        if (name == loader.name) return &loader;
    return nullptr;
}

} // namespace fuzzing
