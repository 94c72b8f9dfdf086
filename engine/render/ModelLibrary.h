// The game's models by name: "boat_tug" is <folder>/boat_tug.json, read on first use with the shared
// palette (<folder>/palette.json), built once and cached, so every instance of a model shares its meshes.
// A model that cannot be loaded is reported once and then answered with nothing. Instances are drawn with
// the library's ModelMaterials: recolour a slot there and every model using it changes. One library serves
// a whole run; it holds no scene objects, so it may outlive scenes.
#pragma once

#include "engine/core/Template.h"
#include "engine/render/BuiltModel.h"
#include "engine/render/ModelDescription.h"
#include "engine/render/ModelMaterials.h"
#include "engine/render/ModelPalette.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

class ModelLibrary {
public:
    static constexpr const char* PALETTE_FILE = "palette.json";

    // Reads the palette from the folder; a folder without one logs an error and paints white. The folder is
    // read and listed through `source`, which must outlive the library.
    explicit ModelLibrary(std::filesystem::path folder, const FileSource& source = FileSource::Platform());
    ModelLibrary(std::filesystem::path folder, ModelPalette palette,
                 const FileSource& source = FileSource::Platform());

    const std::filesystem::path& Folder() const { return folder; }
    const ModelPalette& Palette() const { return palette; }
    ModelMaterials& Materials() { return *materials; }

    // The model files in the folder, by name, sorted (the palette is not a model).
    std::vector<std::string> Names() const;

    // Null when the model is missing or unreadable (logged the first time only).
    const ModelDescription* Description(std::string_view name);
    std::shared_ptr<const BuiltModel> Get(std::string_view name);
    // Makes the model available under its description's name without a file (models made in code).
    void Add(const ModelDescription& description);

    // A new object named after the model under `parent` (or a new root), holding one child object per
    // node; null when the model cannot be loaded.
    SceneObject* Instantiate(std::string_view name, SceneObject& parent);
    SceneObject* Instantiate(std::string_view name, Scene& scene);
    // The model as a template (for data that asks for one, such as a skin's model); an invalid template
    // when the model cannot be loaded.
    Template GetTemplate(std::string_view name);

    // The first object named `name` in the tree under `root`, depth first, `root` included.
    static SceneObject* FindNode(SceneObject& root, std::string_view name);

private:
    struct Entry {
        std::optional<ModelDescription> description;
        std::shared_ptr<const BuiltModel> built;
    };
    Entry& Load(std::string_view name);

    std::filesystem::path folder;
    const FileSource* source;
    ModelPalette palette;
    std::shared_ptr<ModelMaterials> materials;
    std::map<std::string, Entry, std::less<>> cache;
};

} // namespace engine
