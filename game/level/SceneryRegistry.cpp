/*
 * Resolves piece names to factories and wraps them in templates that build the objects later.
 * Names are looked up when a template is made, so bad names are logged then, and a later
 * registration does not alter existing templates. A slot template holds the finished piece
 * templates and instantiates them below its root.
 */
#include "game/level/SceneryRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/level/SceneryPieces.h"

#include <fmt/format.h>
#include <utility>

namespace game {

// A null kit is replaced by a new one, so the templates can dereference theirs unchecked.
SceneryRegistry::SceneryRegistry(std::shared_ptr<ModelKit> kit)
    : kit(kit ? std::move(kit) : std::make_shared<ModelKit>()) {}

SceneryRegistry SceneryRegistry::WithDefaultPieces(std::shared_ptr<ModelKit> kit) {
    SceneryRegistry registry(std::move(kit));
    SceneryPieces::RegisterAll(registry);
    return registry;
}

engine::Template SceneryRegistry::MakePiece(std::string_view type, std::string_view where) const {
    const Factory* found = factories.Find(type);
    if (!found) {
        engine::Log::Error(fmt::format("{}: \"{}\" is not a scenery piece; it is left out", where, type));
        return {};
    }
    // Factory and kit pointer are captured by value, which frees the template from the registry's
    // lifetime.
    return engine::Template(
        std::string(type), [factory = *found, kit = kit](engine::SceneObject& root) { factory(root, *kit); });
}

engine::Template SceneryRegistry::MakeSlot(EnvironmentModule::TYPE slotType, std::vector<std::string> pieces,
                                           bool randomize, std::string_view where) const {
    if (pieces.empty()) pieces = DefaultPieces(slotType);
    std::vector<engine::Template> made;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The index is the position in the requested list, even after earlier names were dropped:
        // in {"bush", "nosuch"} the second is reported as pieces[1] and the slot keeps one child.
        engine::Template piece = MakePiece(pieces[i], fmt::format("{}.pieces[{}]", where, i));
        if (piece.IsValid()) made.push_back(std::move(piece));
    }
    std::string name(EnvironmentModule::TypeName(slotType));
    if (name.empty()) name = "Slot";
    return engine::Template(name, [slotType, randomize, made](engine::SceneObject& root) {
        auto& module = root.AddComponent<EnvironmentModule>();
        module.type = slotType;
        module.randomize = randomize;
        for (const engine::Template& piece : made)
            piece.Instantiate(root);
    });
}

std::vector<std::string> SceneryRegistry::DefaultPieces(EnvironmentModule::TYPE type) {
    switch (type) {
    case EnvironmentModule::TYPE::Tree:
        return {SceneryPieces::PINE, SceneryPieces::ROUND_TREE};
    case EnvironmentModule::TYPE::Small:
        return {SceneryPieces::BUSH, SceneryPieces::REEDS, SceneryPieces::ROCKS};
    case EnvironmentModule::TYPE::Medium:
        return {SceneryPieces::HILL_SMALL, SceneryPieces::JETTY};
    case EnvironmentModule::TYPE::Large:
        return {SceneryPieces::HILL_LARGE, SceneryPieces::HOUSE};
    case EnvironmentModule::TYPE::Start:
        return {SceneryPieces::START_ARCH};
    }
    // Reached only by a value outside the enumeration; such a slot gets no pieces.
    return {};
}

} // namespace game
