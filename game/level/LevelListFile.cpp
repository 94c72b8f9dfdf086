/*
 * Reads a JSON list of level file names and turns each entry into a level template, in file order.
 * Problems with the list as a whole end the load with an empty list, while a bad entry costs only
 * its own place. The optional `files` output runs parallel to the templates, so an index means the
 * same level in both.
 */
#include "game/level/LevelListFile.h"

#include "game/level/LevelFile.h"
#include "game/util/DataFile.h"

#include <fmt/format.h>

namespace game {

namespace {

// A list names files beside itself; anything that climbs out of the data folder or points elsewhere is
// refused.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

LevelList LevelListFile::Load(const std::filesystem::path& dataDir, const std::string& file,
                              std::vector<std::string>* files, const LevelFile::Builders& builders) {
    const std::filesystem::path relative(file);
    // The file's stem serves as the name until a valid "name" replaces it: "levels/main.json"
    // gives "main".
    LevelList list(relative.stem().string());
    // Cleared before any early return, so a failed load leaves no paths from an earlier call.
    if (files) files->clear();

    const std::optional<nlohmann::json> root = DataFile::Read(dataDir / relative, file);
    if (!root) return list;
    if (!root->is_object()) {
        DataFile::Error(file, "", "expected a JSON object");
        return list;
    }
    if (!DataFile::CheckVersion(*root, kFormatVersion, file)) return list;
    // The name may be absent without a report; an unusable one is reported, but the levels still
    // load.
    if (const auto name = root->find("name"); name != root->end()) {
        if (name->is_string() && !name->get<std::string>().empty())
            list.name = name->get<std::string>();
        else
            DataFile::Error(file, "name",
                            fmt::format("expected a non-empty string; using \"{}\"", list.name));
    }
    const auto levels = root->find("levels");
    if (levels == root->end() || !levels->is_array()) {
        DataFile::Error(file, "levels", "expected an array of level file names");
        return list;
    }

    const std::filesystem::path folder = relative.parent_path();
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& entry = (*levels)[i];
        const std::string field = fmt::format("levels[{}]", i);
        if (!entry.is_string() || !IsPlainFileName(entry.get<std::string>())) {
            DataFile::Error(file, field, "expected the file name of a level beside the list");
            // An invalid template and an empty path hold the refused entry's place, so later
            // levels keep their index.
            list.levels.emplace_back();
            if (files) files->emplace_back();
            continue;
        }
        // "main_01.json" listed in "levels/main.json" becomes "levels/main_01.json", with forward
        // slashes on every platform.
        const std::string levelFile = (folder / entry.get<std::string>()).generic_string();
        // A level that fails to load is added as an invalid template, and its path is still
        // recorded.
        list.levels.push_back(LevelFile::LoadTemplate(dataDir, levelFile, builders));
        if (files) files->push_back(levelFile);
    }
    return list;
}

} // namespace game
