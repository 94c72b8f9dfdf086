// Builds the level's props from the game's models (data/models) so that whoever assembles a level, from data
// or in code, gets them the same way: the finish bin beside the finish circle and the finish checkers at the
// finish line, with their effects; the trash templates the level controller hands each level
// (`trashPrefabs`); the trash bag the boat throws (`trashbagPrefab`); and the flying coin (the game
// controller's `prefabCoin`).
//   engine::ModelLibrary models(dataDir / "models");
//   PropTemplates::BuildFinishProps(models, layout);          // inside the level's template
//   levelController.trashPrefabs = PropTemplates::TrashTemplates(models);
//   boat.trashbagPrefab = PropTemplates::TrashbagTemplate(models);
//   gameController.prefabCoin = PropTemplates::CoinTemplate(models);
// A model that cannot be loaded is reported by the library; its prop is left out (null, or an invalid
// template). Templates keep their meshes alive on their own, so they may outlive the library.
#pragma once

#include "engine/core/Template.h"

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {
class ModelLibrary;
class SceneObject;
} // namespace engine

namespace game {

class FinishBin;
class FinishCheckers;
class LevelLayout;

class PropTemplates {
public:
    PropTemplates() = delete;

    static constexpr const char* FINISH_BIN_MODEL = "finish_bin";
    static constexpr const char* FINISH_CHECKERS_MODEL = "finish_checkers";
    static constexpr const char* TRASHBAG_MODEL = "trashbag";
    static constexpr const char* COIN_MODEL = "coin";
    // Every model whose name starts so is a piece of river trash.
    static constexpr const char* TRASH_MODEL_PREFIX = "trash_";
    // World units per second a coin starts its flight with.
    static constexpr float COIN_START_SPEED = 2.0f;

    // The finish bin under `holder` (the finish circle's parent object) at `localPosition` (the circle's
    // middle by default), with its gauge, confetti and bag puffs. It stands unturned in yaw whatever the
    // holder's turn, because the gauge's needle is set in world angles.
    static FinishBin* BuildFinishBin(engine::ModelLibrary& models, engine::SceneObject& holder,
                                     glm::vec3 localPosition = glm::vec3(0.0f));
    // The finish checkers on `finishMarker` (the level's "Finish" child, which the layout puts on the
    // finish line facing along the river), with the finish particles waiting, switched off.
    static FinishCheckers* BuildFinishCheckers(engine::ModelLibrary& models,
                                               engine::SceneObject& finishMarker);
    // Both, on a level whose root carries `layout`: the bin beside its finish circle (`finishPath`'s parent,
    // else the child "FinishCircle") and the checkers on its finish marker (`finish`, else the child
    // "Finish"). A missing place is logged and its prop left out.
    static void BuildFinishProps(engine::ModelLibrary& models, LevelLayout& layout);

    // One floating trash item: the model with an untagged trigger box matching what it draws, so the boat
    // swallows it on contact.
    static engine::Template TrashTemplate(engine::ModelLibrary& models, std::string_view modelName);
    // A trash template for every "trash_" model, in name order.
    static std::vector<engine::Template> TrashTemplates(engine::ModelLibrary& models);
    // The bag thrown into the bin: the model only, with no collider (the boat would swallow it).
    static engine::Template TrashbagTemplate(engine::ModelLibrary& models);
    // The flying coin: the model's "Visual" as a direct child of an object carrying the Coin.
    static engine::Template CoinTemplate(engine::ModelLibrary& models);

    // The bin's confetti: bright flakes bursting upwards and fluttering down.
    static engine::Template ConfettiEffect();
    // The puff of a bag dropping into the bin, a little above the bin's origin.
    static engine::Template TrashEnterEffect();
    // The emitter of the quick bright puffs where the boat swallows trash: made once, it emits nothing by
    // itself; each Emit(TRASH_POP_PARTICLES) at the swallowed item's place is one puff.
    static engine::Template TrashPopEffect();
    // Sparks of one puff, and how high above the water it starts.
    static constexpr int TRASH_POP_PARTICLES = 10;
    static constexpr float TRASH_POP_HEIGHT = 0.2f;
};

} // namespace game
