/*
 * Turns a JSON list of level file names into level templates in file order. An unreadable list
 * comes back without levels, while a bad entry costs only itself, because an invalid template
 * takes its place and later levels keep their indices.
 */
#include "game/level/LevelListFile.h"

#include "engine/data/DataReader.h"

#include "game/level/LevelFile.h"

namespace game {

namespace {

// A list names files beside itself; anything that climbs out of the data folder or points elsewhere is
// refused.
bool IsPlainFileName(const std::string& name) {
    // Both separators are refused on every platform, so "../x.json" fails on its slash.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

LevelList LevelListFile::Load(const std::filesystem::path& dataDir, const std::string& file,
                              std::vector<std::string>* files, const LevelFile::Builders& builders) {
    const std::filesystem::path relative(file);
    // The file's stem names the list even when the early return below is taken.
    LevelList list(relative.stem().string());
    if (files) files->clear();

    engine::DataReader reader(file);
    const std::optional<nlohmann::json> root = reader.ReadFile(dataDir / relative);
    if (!root || !reader.IsObject(*root) || !reader.ExactVersion(*root, FORMAT_VERSION)) return list;
    reader.String(*root, "", "name", list.name);
    const nlohmann::json* levels = reader.Array(*root, "", "levels", engine::DataReader::Need::Required);
    if (!levels) return list;

    const std::filesystem::path folder = relative.parent_path();
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& entry = (*levels)[i];
        if (!entry.is_string() || !IsPlainFileName(entry.get<std::string>())) {
            reader.Error(engine::DataReader::Item("levels", i),
                         "expected the file name of a level beside the list");
            // The empty path beside the invalid template keeps `files` and `levels` the same
            // length.
            list.levels.emplace_back();
            if (files) files->emplace_back();
            continue;
        }
        // For the list "levels/main.json", the entry "main_01.json" becomes "levels/main_01.json",
        // with forward slashes on Windows too.
        const std::string levelFile = (folder / entry.get<std::string>()).generic_string();
        list.levels.push_back(LevelFile::LoadTemplate(dataDir, levelFile, builders));
        // Recorded even when the level failed to load.
        if (files) files->push_back(levelFile);
    }
    return list;
}

} // namespace game
