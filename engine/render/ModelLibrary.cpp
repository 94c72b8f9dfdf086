#include "engine/render/ModelLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ModelBuilder.h"

#include <algorithm>
#include <fmt/format.h>
#include <system_error>

namespace engine {

namespace {
bool PlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
           name != "..";
}
} // namespace

ModelLibrary::ModelLibrary(std::filesystem::path folder)
    : ModelLibrary(folder, ModelPalette::Load(folder / PALETTE_FILE)) {}

ModelLibrary::ModelLibrary(std::filesystem::path folder, ModelPalette palette)
    : folder(std::move(folder)), palette(std::move(palette)),
      materials(std::make_shared<ModelMaterials>(this->palette)) {}

std::vector<std::string> ModelLibrary::Names() const {
    std::vector<std::string> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".json" && path.filename() != PALETTE_FILE)
            out.push_back(path.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

ModelLibrary::Entry& ModelLibrary::Load(std::string_view name) {
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Entry& entry = cache[std::string(name)];
    if (!PlainName(name)) {
        Log::Error(fmt::format("Model \"{}\" is not a plain file name; nothing is loaded", name));
        return entry;
    }
    entry.description = ModelDescription::Load(folder / (std::string(name) + ".json"), palette);
    if (entry.description) entry.built = ModelBuilder::Build(*entry.description);
    return entry;
}

const ModelDescription* ModelLibrary::Description(std::string_view name) {
    Entry& entry = Load(name);
    return entry.description ? &*entry.description : nullptr;
}

std::shared_ptr<const BuiltModel> ModelLibrary::Get(std::string_view name) {
    return Load(name).built;
}

void ModelLibrary::Add(const ModelDescription& description) {
    Entry& entry = cache[description.name];
    entry.description = description;
    entry.built = ModelBuilder::Build(description);
}

SceneObject* ModelLibrary::Instantiate(std::string_view name, SceneObject& parent) {
    const Template recipe = GetTemplate(name);
    return recipe.IsValid() ? &recipe.Instantiate(parent) : nullptr;
}

SceneObject* ModelLibrary::Instantiate(std::string_view name, Scene& scene) {
    const Template recipe = GetTemplate(name);
    return recipe.IsValid() ? &recipe.Instantiate(scene) : nullptr;
}

Template ModelLibrary::GetTemplate(std::string_view name) {
    std::shared_ptr<const BuiltModel> built = Get(name);
    if (!built) return {};
    // The template keeps the meshes and the materials alive on its own, so it may outlive the library.
    return Template(built->name, [built, shared = materials](SceneObject& root) {
        ModelBuilder::Populate(*built, root, *shared);
    });
}

SceneObject* ModelLibrary::FindNode(SceneObject& root, std::string_view name) {
    if (root.name == name) return &root;
    for (SceneObject* child : root.Children())
        if (SceneObject* found = FindNode(*child, name)) return found;
    return nullptr;
}

} // namespace engine
