#include "game/scenes/GameScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatInput.h"
#include "game/boat/BoatTuning.h"
#include "game/boat/BoatVisual.h"
#include "game/boat/Effects.h"
#include "game/core/DataFolder.h"
#include "game/core/GameController.h"
#include "game/core/Runner.h"
#include "game/devtools/AutoplayBot.h"
#include "game/level/LevelController.h"
#include "game/level/LevelListFile.h"
#include "game/level/TrashSettings.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"

#include <filesystem>

namespace game {

namespace {

void BuildBoat(engine::Scene& scene, const BoatTuning& tuning) {
    engine::SceneObject& boatObject = scene.CreateObject("Boat");
    boatObject.AddComponent<engine::KinematicBody>();
    // The hull along the boat's forward axis, as long and as wide as the boat.
    auto& hull = boatObject.AddComponent<engine::CapsuleCollider>();
    hull.direction = engine::CapsuleDirection::Z;
    hull.radius = tuning.hullWidth * 0.5f;
    hull.height = tuning.hullLength;
    auto& boat = boatObject.AddComponent<Boat>();
    tuning.ApplyTo(boat);
    boatObject.AddComponent<BoatInput>();

    engine::SceneObject& visualObject = boatObject.CreateChild("BoatVisual");
    auto& visual = visualObject.AddComponent<BoatVisual>();
    visual.boatVisual = &visualObject.CreateChild("Model");
    engine::SceneObject& wake = boatObject.CreateChild("Wake");
    visual.boatVFX = &wake;
    boat.boatVisual = &visual;
    boat.boatVFX = &wake;
    // Explosion and splash are optional and come with the effects; the bags fly once the finish bin exists.
    boat.trashbagPrefab = engine::Template("Trashbag", [](engine::SceneObject&) {});
}

} // namespace

void GameScene::Build(engine::Scene& scene, const LaunchOptions& options) {
    const std::filesystem::path data =
        options.dataDir.empty() ? DataFolder::Resolve() : std::filesystem::path(options.dataDir);
    const BoatTuning tuning = BoatTuning::Load(data / kBoatTuningFile, kBoatTuningFile);
    const TrashSettings trash = TrashSettings::Load(data / kTrashFile, kTrashFile);

    scene.CreateObject("Runner").AddComponent<Runner>();
    scene.CreateObject("GameController").AddComponent<GameController>();
    scene.CreateObject("Effects").AddComponent<Effects>();
    BuildBoat(scene, tuning);

    auto& levels = scene.CreateObject("LevelController").AddComponent<LevelController>();
    levels.tutorialLevels = LevelListFile::Load(data, kTutorialListFile);
    levels.mainLevels = LevelListFile::Load(data, kMainListFile);
    levels.trashDensity = trash.trashDensity;
    levels.trashPrefabs = trash.MakeTemplates();
    if (options.seed) levels.random.seed(*options.seed);

    // The screens' canvas and their director; the screens join it as they are written.
    UIBuilder::Canvas(scene, "UICanvas");
    scene.CreateObject("UIDirector").AddComponent<UIDirector>();
    UIBuilder::Banner(scene);

    if (options.autoplay) {
        auto& bot = scene.CreateObject("AutoplayBot").AddComponent<AutoplayBot>();
        bot.levelsToPlay = options.levels;
        bot.handFromReplay = !options.replayFile.empty();
        // Low in the middle of the screen, where a thumb rests and no button sits.
        bot.fingerAt = {options.windowWidth * 0.5f, options.windowHeight * 0.7f};
    }
}

} // namespace game
