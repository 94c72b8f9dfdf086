#include "game/scenes/GameScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/ModelLibrary.h"
#include "engine/ui/Canvas.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatBuilder.h"
#include "game/boat/BoatEffects.h"
#include "game/boat/BoatTuning.h"
#include "game/boat/BoatVisual.h"
#include "game/boat/BoatVisualData.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/control/Runner.h"
#include "game/core/DataFolder.h"
#include "game/core/StaticHelper.h"
#include "game/customize/UnlockPagesFile.h"
#include "game/customize/UnlockSystem.h"
#include "game/level/Effects.h"
#include "game/level/LevelListFile.h"
#include "game/level/LibraryModelLook.h"
#include "game/level/ModelKit.h"
#include "game/level/ObstacleRegistry.h"
#include "game/level/PropTemplates.h"
#include "game/level/SceneryRegistry.h"
#include "game/level/SharedMaterials.h"
#include "game/level/TrashSettings.h"
#include "game/scenes/LevelDressing.h"
#include "game/services/Audio.h"
#include "game/services/SoundLibrary.h"
#include "game/ui/ConsentDialogLayout.h"
#include "game/ui/ObrikAdOverlay.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/Customize.h"
#include "game/ui/screens/GameScreens.h"
#include "game/view/CameraPreset.h"
#include "game/view/CameraRig.h"
#include "game/view/LevelTransitionAnimator.h"
#include "game/view/ShaderConfig.h"
#include "game/view/UpdateParticleColors.h"
#include "game/view/VisualController.h"
#include "game/view/VisualPresetFile.h"
#include "game/view/WindowBackdrop.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace game {

namespace {

// Every model whose name starts so is an obstacle's.
constexpr const char* OBSTACLE_MODEL_PREFIX = "obstacle_";

// Each trash kind wears its model when there is one, and stays the plain trigger sphere otherwise. The models
// draw their fixed colours with `material`, which a visual preset tints.
std::vector<engine::Template> TrashLooks(const TrashSettings& trash, engine::ModelLibrary& models,
                                         const std::shared_ptr<engine::Material>& material) {
    std::vector<engine::Template> templates = trash.MakeTemplates();
    const std::vector<std::string> available = models.Names();
    for (std::size_t i = 0; i < trash.kinds.size() && i < templates.size(); ++i) {
        std::string model = std::string(PropTemplates::TRASH_MODEL_PREFIX) + trash.kinds[i].name;
        std::transform(model.begin(), model.end(), model.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (std::find(available.begin(), available.end(), model) == available.end()) continue;
        const engine::Template look = PropTemplates::TrashTemplate(models, model);
        templates[i] = engine::Template(trash.kinds[i].name, [look, colored = models.Materials().Colored(),
                                                              material](engine::SceneObject& root) {
            look.BuildOn(root);
            SharedMaterials::Retarget(root, colored.get(), material);
        });
    }
    return templates;
}

// The skins in the visual controller's order: the starter (the start-up skin) first, then the others.
std::vector<std::shared_ptr<BoatVisualData>> StartupOrder(std::vector<std::shared_ptr<BoatVisualData>> skins,
                                                          const std::shared_ptr<BoatVisualData>& starter) {
    const auto first = std::find(skins.begin(), skins.end(), starter);
    if (first != skins.end()) std::rotate(skins.begin(), first, first + 1);
    return skins;
}

// The crash's flying bits of the boat wear the first colour of the skin worn at the crash.
engine::Template SkinColoredExplosion(engine::Template explosion) {
    return engine::Template(explosion.Name(), [explosion](engine::SceneObject& root) {
        explosion.BuildOn(root);
        if (engine::SceneObject* debris = root.Find(BoatEffects::DEBRIS))
            debris->AddComponent<UpdateParticleColors>().index = 0;
    });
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
    // The sounds come before the boat, whose skin finds its sounds by name in the same library.
    auto& audio = scene.CreateObject("Audio").AddComponent<Audio>();
    audio.sounds = std::make_shared<SoundLibrary>(data);
    StaticHelper::audio = &audio;
    auto models = std::make_shared<engine::ModelLibrary>(data / "models");
    // One set of shared materials for the river layers, the placeholders and the models' environment slots,
    // so a visual preset recolours each surface in one place.
    auto kit = std::make_shared<ModelKit>();
    const std::shared_ptr<SharedMaterials> materials(kit, &kit->materials);
    for (const char* slot : {SharedMaterials::GROUND, SharedMaterials::SAND, SharedMaterials::WATER,
                             SharedMaterials::FOLIAGE, SharedMaterials::ROCK, SharedMaterials::SHADOW})
        models->Materials().SetSlot(slot, materials->Get(slot));
    auto& controller = scene.CreateObject("GameController").AddComponent<GameController>();
    StaticHelper::gameController = &controller;
    controller.prefabCoin = PropTemplates::CoinTemplate(*models);
    // A seeded run draws its coin flights from the seed too, so a replay flies the same coins.
    if (options.seed) controller.random.Seed(*options.seed + 1u);
    StaticHelper::effects = &scene.CreateObject("Effects").AddComponent<Effects>();
    // The skins and their pages; Runner sets the unlock system up from the stored state.
    const std::vector<std::shared_ptr<BoatVisualData>> skins =
        BoatVisualData::LoadFolder(data / SKINS_FOLDER, models.get());
    auto& unlocks = scene.CreateObject("UnlockSystem").AddComponent<UnlockSystem>();
    UnlockPagesFile::Load(data / UNLOCKS_FILE, UNLOCKS_FILE, skins, unlocks);
    if (options.seed) unlocks.random.Seed(*options.seed + 2u);
    StaticHelper::unlockSystem = &unlocks;
    Boat& builtBoat = BoatBuilder::Build(scene, {&tuning, models.get()});
    builtBoat.trashPopPrefab = PropTemplates::TrashPopEffect();
    builtBoat.explosionPrefab = SkinColoredExplosion(builtBoat.explosionPrefab);
    engine::SceneObject& boat = builtBoat.Object();
    if (options.seed && builtBoat.boatVisual) builtBoat.boatVisual->random.Seed(*options.seed + 3u);
    BuildLight(scene);
    scene.CreateObject("ShaderConfig").AddComponent<ShaderConfig>();
    const CameraRig rig = CameraRig::Build(scene, CameraPreset::LoadFolder(data / "cameras"), &boat);
    if (rig.mainCamera) Audio::AddMusicSource(rig.mainCamera->Object(), data);
    auto& backdrop = scene.CreateObject("WindowBackdrop").AddComponent<WindowBackdrop>();
    backdrop.sky = rig.mainCamera;
    backdrop.ground = materials->Get(SharedMaterials::GROUND);

    auto& levels = scene.CreateObject("LevelController").AddComponent<LevelController>();
    StaticHelper::levelController = &levels;
    // Obstacles and scenery wear the shipped models; a kind without one keeps its placeholder.
    auto look = std::make_shared<LibraryModelLook>(models);
    look->DrawWith(OBSTACLE_MODEL_PREFIX, materials->Get(SharedMaterials::OBSTACLES));
    kit->look = look;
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
    levels.trashPrefabs = TrashLooks(trash, *models, materials->Get(SharedMaterials::TRASH));
    if (options.seed) levels.random.seed(*options.seed);

    auto& visuals = scene.CreateObject("VisualController").AddComponent<VisualController>();
    StaticHelper::visualController = &visuals;
    visuals.boatVisuals = StartupOrder(skins, unlocks.starter);
    visuals.visuals = VisualPresetFile::LoadList(data, *builders.scenery);
    visuals.obstaclesMaterial = materials->Get(SharedMaterials::OBSTACLES);
    visuals.trashMaterial = materials->Get(SharedMaterials::TRASH);
    visuals.groundMaterial = materials->Get(SharedMaterials::GROUND);
    visuals.waterMaterial = materials->Get(SharedMaterials::WATER);
    visuals.dirtWaterMaterial = materials->Get(SharedMaterials::DIRT_WATER);
    visuals.shadowMaterial = materials->Get(SharedMaterials::SHADOW);
    visuals.sandMaterial = materials->Get(SharedMaterials::SAND);
    visuals.foliageMaterial = materials->Get(SharedMaterials::FOLIAGE);
    visuals.rockMaterial = materials->Get(SharedMaterials::ROCK);

    // The screens' canvas and their director.
    engine::Canvas& canvas = UIBuilder::Canvas(scene, "UICanvas");
    UIDirector& director = scene.CreateObject("UIDirector").AddComponent<UIDirector>();
    StaticHelper::uiDirector = &director;
    const GameScreens::Views views = GameScreens::Build(director, canvas.Object());
    // A seeded run draws its random unlocks from the seed too.
    if (options.seed && views.customize) views.customize->random.seed(*options.seed + 4u);
    UIBuilder::Banner(scene);
    LevelTransitionAnimator::CreateOverlay(scene);
    // Closed: it opens when a withdrawn consent is asked for again.
    ConsentDialogLayout::Build(scene, false);
    // Headless runs take the ads' outcome from the command line; a window shows them.
    if (!options.headless) ObrikAdOverlay::Create(scene);
}

} // namespace game
