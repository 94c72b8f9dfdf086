#include "game/scenes/GameScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ModelLibrary.h"
#include "engine/ui/Canvas.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatBuilder.h"
#include "game/boat/BoatTuning.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/control/Runner.h"
#include "game/core/DataFolder.h"
#include "game/core/StaticHelper.h"
#include "game/level/Effects.h"
#include "game/level/LevelListFile.h"
#include "game/level/LibraryModelLook.h"
#include "game/level/ObstacleRegistry.h"
#include "game/level/PropTemplates.h"
#include "game/level/SceneryRegistry.h"
#include "game/level/SharedMaterials.h"
#include "game/level/TrashSettings.h"
#include "game/scenes/LevelDressing.h"
#include "game/ui/ObrikAdOverlay.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/GameScreens.h"
#include "game/view/CameraPreset.h"
#include "game/view/CameraRig.h"
#include "game/view/LevelTransitionAnimator.h"
#include "game/view/ShaderConfig.h"
#include "game/view/WindowBackdrop.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace game {

namespace {

// Each trash kind wears its model when there is one, and stays the plain trigger sphere otherwise.
std::vector<engine::Template> TrashLooks(const TrashSettings& trash, engine::ModelLibrary& models) {
    std::vector<engine::Template> templates = trash.MakeTemplates();
    const std::vector<std::string> available = models.Names();
    for (std::size_t i = 0; i < trash.kinds.size() && i < templates.size(); ++i) {
        std::string model = std::string(PropTemplates::TRASH_MODEL_PREFIX) + trash.kinds[i].name;
        std::transform(model.begin(), model.end(), model.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (std::find(available.begin(), available.end(), model) == available.end()) continue;
        const engine::Template look = PropTemplates::TrashTemplate(models, model);
        templates[i] =
            engine::Template(trash.kinds[i].name, [look](engine::SceneObject& root) { look.BuildOn(root); });
    }
    return templates;
}

// The sun comes from behind the camera and a little from the right, so the faces towards the player are lit.
void BuildLight(engine::Scene& scene) {
    engine::SceneObject& sun = scene.CreateObject("Sun");
    sun.transform.SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::DirectionalLight>();
}

} // namespace

void GameScene::Build(engine::Scene& scene, const LaunchOptions& options) {
    const std::filesystem::path data =
        options.dataDir.empty() ? DataFolder::Resolve() : std::filesystem::path(options.dataDir);
    const BoatTuning tuning = BoatTuning::Load(data / BOAT_TUNING_FILE, BOAT_TUNING_FILE);
    const TrashSettings trash = TrashSettings::Load(data / TRASH_FILE, TRASH_FILE);

    scene.CreateObject("Runner").AddComponent<Runner>();
    auto models = std::make_shared<engine::ModelLibrary>(data / "models");
    auto materials = std::make_shared<SharedMaterials>();
    auto& controller = scene.CreateObject("GameController").AddComponent<GameController>();
    StaticHelper::gameController = &controller;
    controller.prefabCoin = PropTemplates::CoinTemplate(*models);
    // A seeded run draws its coin flights from the seed too, so a replay flies the same coins.
    if (options.seed) controller.random.Seed(*options.seed + 1u);
    StaticHelper::effects = &scene.CreateObject("Effects").AddComponent<Effects>();
    Boat& boatComponent = BoatBuilder::Build(scene, {&tuning, models.get()});
    boatComponent.trashPopPrefab = PropTemplates::TrashPopEffect();
    engine::SceneObject& boat = boatComponent.Object();
    BuildLight(scene);
    scene.CreateObject("ShaderConfig").AddComponent<ShaderConfig>();
    const CameraRig rig = CameraRig::Build(scene, CameraPreset::LoadFolder(data / "cameras"), &boat);
    auto& backdrop = scene.CreateObject("WindowBackdrop").AddComponent<WindowBackdrop>();
    backdrop.sky = rig.mainCamera;
    backdrop.ground = materials->Get(SharedMaterials::GROUND);

    auto& levels = scene.CreateObject("LevelController").AddComponent<LevelController>();
    StaticHelper::levelController = &levels;
    // Obstacles and scenery wear the shipped models; a kind without one keeps its placeholder.
    auto kit = std::make_shared<ModelKit>();
    kit->look = std::make_shared<LibraryModelLook>(models);
    const LevelFile::Builders builders{
        std::make_shared<const ObstacleRegistry>(ObstacleRegistry::WithDefaultKinds(kit)),
        std::make_shared<const SceneryRegistry>(SceneryRegistry::WithDefaultPieces(kit))};
    levels.tutorialLevels = LevelListFile::Load(data, TUTORIAL_LIST_FILE, nullptr, builders);
    levels.mainLevels = LevelListFile::Load(data, MAIN_LIST_FILE, nullptr, builders);
    const LevelDressing dressing(models, materials);
    for (LevelList* list : {&levels.tutorialLevels, &levels.mainLevels})
        for (engine::Template& level : list->levels)
            level = dressing.Dress(level);
    levels.trashDensity = trash.trashDensity;
    levels.trashPrefabs = TrashLooks(trash, *models);
    if (options.seed) levels.random.seed(*options.seed);

    // The screens' canvas and their director.
    engine::Canvas& canvas = UIBuilder::Canvas(scene, "UICanvas");
    UIDirector& director = scene.CreateObject("UIDirector").AddComponent<UIDirector>();
    StaticHelper::uiDirector = &director;
    GameScreens::Build(director, canvas.Object());
    UIBuilder::Banner(scene);
    LevelTransitionAnimator::CreateOverlay(scene);
    // Headless runs take the ads' outcome from the command line; a window shows them.
    if (!options.headless) ObrikAdOverlay::Create(scene);
}

} // namespace game
