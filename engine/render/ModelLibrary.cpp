/*
 * Turns a model name into a cached entry, a parsed description plus its built meshes, and hands
 * that out as a pointer, a template or new scene objects. Load fills the cache on the first
 * request, and Add puts in a description made in code. Both Instantiate overloads go through
 * GetTemplate, Get and Load, so a failed load reaches their callers as null.
 */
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

// The folder is passed on as a copy, not moved, because the palette path in the same argument list
// still reads it.
ModelLibrary::ModelLibrary(std::filesystem::path folder, const FileSource& source)
    : ModelLibrary(folder, ModelPalette::Load(folder / PALETTE_FILE, source), source) {}

// The materials are made from the member palette because the parameter has been moved from by
// then; this relies on palette being declared before materials.
ModelLibrary::ModelLibrary(std::filesystem::path folder, ModelPalette palette, const FileSource& source)
    : folder(std::move(folder)), source(&source), palette(std::move(palette)),
      materials(std::make_shared<ModelMaterials>(this->palette)) {}

// Names come from the folder alone, so models put in by Add are not listed; a folder that cannot
// be listed gives an empty result.
std::vector<std::string> ModelLibrary::Names() const {
    std::vector<std::string> out;
    for (const std::string& file : source->List(folder.string()).value_or(std::vector<std::string>())) {
        const std::filesystem::path path(file);
        if (path.extension() == ".json" && file != PALETTE_FILE) out.push_back(path.stem().string());
    }
    return out;
}

ModelLibrary::Entry& ModelLibrary::Load(std::string_view name) {
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // The entry is stored before anything can fail, so a bad name or file leaves an empty entry
    // that answers later calls without another read or log line.
    Entry& entry = cache[std::string(name)];
    if (!PlainName(name)) {
        Log::Error(fmt::format("Model \"{}\" is not a plain file name; nothing is loaded", name));
        return entry;
    }
    entry.description = ModelDescription::Load(folder / (std::string(name) + ".json"), palette, *source);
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

// Replaces an entry already cached under that name; templates made earlier keep the build they
// captured.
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
