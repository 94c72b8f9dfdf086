/*
 * Assembles the level's props from library models: the finish bin and checkers are built straight
 * into the scene, while trash, bags, coins and particle effects are returned as templates to
 * instantiate later. The finish props look up named nodes in their model and wire them into
 * components; a node that is not found is logged and leaves its field null, and the build goes on.
 * The particle effects use no model and share one burst setup, which each of them then adjusts.
 */
#include "game/level/PropTemplates.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Coin.h"
#include "game/level/FinishBin.h"
#include "game/level/FinishCheckers.h"
#include "game/level/LevelLayout.h"
#include "game/level/TrashMeter.h"
#include "game/path/BezierSpline.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr const char* LOG_TAG = "<color=orange>[Levels] </color>";
// Where a bag's puff appears above the bin's origin: the opening under the lid.
constexpr glm::vec3 TRASH_ENTER_HEIGHT{0.0f, 1.8f, 0.0f};

// Reports the missing node here, so callers need only handle the null.
engine::SceneObject* Node(engine::SceneObject& root, std::string_view name, std::string_view model) {
    engine::SceneObject* node = engine::ModelLibrary::FindNode(root, name);
    if (!node) engine::Log::Error(fmt::format("{}Model {} has no node \"{}\".", LOG_TAG, model, name));
    return node;
}

engine::Transform* NodeTransform(engine::SceneObject& root, std::string_view name, std::string_view model) {
    engine::SceneObject* node = Node(root, name, model);
    return node ? &node->transform : nullptr;
}

// Fades each particle out over the last fifth of its life.
engine::ColorGradient FadeOutAtTheEnd() {
    // The colour stays white in all three keys and only alpha changes: 1 up to 0.8 of the life,
    // then down to 0 at its end.
    return engine::ColorGradient(
        {{0.0f, glm::vec4(1.0f)}, {0.8f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}});
}

// A one-shot burst: no rate, `count` particles at the start, then nothing.
engine::ParticleSystem& Burst(engine::SceneObject& object, int count, float duration) {
    // Callers adjust the returned system further. Each passes a duration longer than its
    // particles' longest life, such as 2.0 s against 1.6 s for the finish sparkle, so the last
    // particle is gone before the duration ends.
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.looping = false;
    particles.duration = duration;
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, count}};
    // The cap equals the burst, so a caller that wants overlapping bursts has to raise it.
    particles.maxParticles = count;
    // Particles already in the air stay on their own course when the emitter's object moves.
    particles.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    particles.colorOverLife = FadeOutAtTheEnd();
    return particles;
}

// The finish line's sparkle along the banner of the checkers.
void AddFinishParticles(engine::SceneObject& holder) {
    engine::ParticleSystem& sparkle = Burst(holder, 80, 2.0f);
    sparkle.shape.shape = engine::ParticleSystem::Shape::Box;
    sparkle.shape.boxSize = {4.8f, 0.6f, 0.2f};
    // Full randomization sends the sparkles out in all directions instead of along the box's one
    // emitting direction.
    sparkle.shape.randomizeDirection = 1.0f;
    sparkle.startLifetime = {0.8f, 1.6f};
    sparkle.startSpeed = {2.0f, 5.0f};
    sparkle.startSize = {0.12f, 0.3f};
    sparkle.startColor = {glm::vec4(1.0f), glm::vec4(1.0f, 0.82f, 0.2f, 1.0f)};
    sparkle.gravity = {0.0f, -4.0f, 0.0f};
}

} // namespace

// Returns null only when the model cannot be instantiated. With a node missing, the bin is still
// returned with that field null, so code using its parts has to allow for it.
FinishBin* PropTemplates::BuildFinishBin(engine::ModelLibrary& models, engine::SceneObject& holder,
                                         glm::vec3 localPosition) {
    engine::SceneObject* root = models.Instantiate(FINISH_BIN_MODEL, holder);
    if (!root) return nullptr;
    root->name = "FinishBin";
    root->transform.SetLocalPosition(localPosition);
    // Sets the world rotation, not the local one, to identity, so the bin stands square to the
    // world however its holder is turned.
    root->transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    auto& bin = root->AddComponent<FinishBin>();
    bin.model = NodeTransform(*root, "Body", FINISH_BIN_MODEL);
    bin.lidL = NodeTransform(*root, "Lid", FINISH_BIN_MODEL);
    bin.trashbagTarget = NodeTransform(*root, "TrashbagTarget", FINISH_BIN_MODEL);
    bin.confettiLocation = NodeTransform(*root, "Confetti", FINISH_BIN_MODEL);
    // Only the templates are stored here; no particles exist until something instantiates them.
    bin.confettiEffect = ConfettiEffect();
    bin.trashEnterEffect = TrashEnterEffect();

    // Without a gauge the bin is left with no meter. Needle and Fill are looked up below the
    // gauge, not below the whole bin.
    if (engine::SceneObject* gauge = Node(*root, "Gauge", FINISH_BIN_MODEL)) {
        auto& meter = gauge->AddComponent<TrashMeter>();
        meter.arrow = NodeTransform(*gauge, "Needle", FINISH_BIN_MODEL);
        engine::SceneObject* fill = Node(*gauge, "Fill", FINISH_BIN_MODEL);
        if (auto* renderer = fill ? fill->GetComponent<engine::MeshRenderer>() : nullptr) {
            // A gauge of its own: the bar's slot material is shared by every bin the models make.
            renderer->OwnMaterial();
            // Has to follow OwnMaterial; taken earlier, it would be the shared material, and a
            // change to one bin's gauge would show on the others.
            meter.trashMaterial = renderer->DrawnMaterial();
        }
        bin.trashMeter = &meter;
    }
    return &bin;
}

// Hangs the checkers under the finish marker with no pose set here, so they appear where the
// marker and the model put them.
FinishCheckers* PropTemplates::BuildFinishCheckers(engine::ModelLibrary& models,
                                                   engine::SceneObject& finishMarker) {
    engine::SceneObject* root = models.Instantiate(FINISH_CHECKERS_MODEL, finishMarker);
    if (!root) return nullptr;
    root->name = "FinishCheckers";
    auto& checkers = root->AddComponent<FinishCheckers>();
    checkers.model = Node(*root, "Model", FINISH_CHECKERS_MODEL);
    checkers.particles = Node(*root, "Particles", FINISH_CHECKERS_MODEL);
    if (checkers.particles) {
        // Off until the finish: switching the object on starts the burst.
        checkers.particles->SetActive(false);
        // The emitter is added after the object is switched off, so the burst is not spent while
        // the level is being built.
        AddFinishParticles(*checkers.particles);
    }
    return &checkers;
}

// Places both finish props, preferring the references held by the layout and falling back to
// objects found by name. The two are independent: if one has no place to stand, an error is logged
// and the other is still built.
void PropTemplates::BuildFinishProps(engine::ModelLibrary& models, LevelLayout& layout) {
    engine::SceneObject& level = layout.Object();
    // The bin goes under the parent of the finish path, beside the path itself. A path without a
    // parent gives null here and leads to the search by name.
    engine::SceneObject* holder = layout.finishPath ? layout.finishPath->Object().Parent() : nullptr;
    if (!holder) holder = level.Find("FinishCircle");
    if (holder)
        BuildFinishBin(models, *holder);
    else
        engine::Log::Error(
            fmt::format("{}Level {}: no finish circle to stand the finish bin by.", LOG_TAG, level.name));

    engine::SceneObject* marker = layout.finish ? &layout.finish->Object() : level.Find("Finish");
    if (marker)
        BuildFinishCheckers(models, *marker);
    else
        engine::Log::Error(
            fmt::format("{}Level {}: no \"Finish\" marker for the finish checkers.", LOG_TAG, level.name));
}

// Gives a template that builds the model and one trigger box around the whole of it. An
// unavailable model gives an invalid template, which TrashTemplates leaves out.
engine::Template PropTemplates::TrashTemplate(engine::ModelLibrary& models, std::string_view modelName) {
    const engine::Template model = models.GetTemplate(modelName);
    const auto built = models.Get(modelName);
    if (!model.IsValid() || !built) return {};
    // Plain variables, not a structured binding: clang before 16 (clang-tidy) cannot capture those.
    const auto bounds = built->Bounds();
    const glm::vec3 low = bounds.first, high = bounds.second;
    // The bounds are measured once and captured as plain vectors, so building an item does not
    // need the library's model data again for its box.
    return engine::Template(std::string(modelName), [model, low, high](engine::SceneObject& root) {
        // On the item's own object: the boat swallows the object that carries the collider it touched.
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // The box follows the model's real extent even when its origin is at its base: bounds from
        // (-0.5, 0, -0.5) to (0.5, 1, 0.5) give centre (0, 0.5, 0) and size (1, 1, 1).
        box.center = (low + high) * 0.5f;
        box.size = high - low;
        model.BuildOn(root);
    });
}

std::vector<engine::Template> PropTemplates::TrashTemplates(engine::ModelLibrary& models) {
    std::vector<engine::Template> out;
    for (const std::string& name : models.Names()) {
        // Searching backwards from position 0 can match only at the very start, so a name with the
        // prefix further in is not taken for trash.
        if (name.rfind(TRASH_MODEL_PREFIX, 0) != 0) continue;
        if (engine::Template item = TrashTemplate(models, name); item.IsValid())
            out.push_back(std::move(item));
    }
    return out;
}

engine::Template PropTemplates::TrashbagTemplate(engine::ModelLibrary& models) {
    return models.GetTemplate(TRASHBAG_MODEL);
}

engine::Template PropTemplates::CoinTemplate(engine::ModelLibrary& models) {
    const engine::Template model = models.GetTemplate(COIN_MODEL);
    if (!model.IsValid()) return {};
    return engine::Template("Coin", [model](engine::SceneObject& root) {
        model.BuildOn(root);
        // The coin component sits on the template's root, so moving that object carries the whole
        // model along.
        root.AddComponent<Coin>().flySpeed = COIN_START_SPEED;
    });
}

engine::Template PropTemplates::ConfettiEffect() {
    return engine::Template("Confetti", [](engine::SceneObject& root) {
        // Three colour families, so the flakes read as many colours rather than one blend.
        const glm::vec4 colours[][2] = {
            {{1.0f, 0.25f, 0.45f, 1.0f}, {1.0f, 0.55f, 0.2f, 1.0f}},
            {{1.0f, 0.9f, 0.2f, 1.0f}, {0.55f, 0.95f, 0.3f, 1.0f}},
            {{0.25f, 0.7f, 1.0f, 1.0f}, {0.7f, 0.4f, 1.0f, 1.0f}},
        };
        for (const auto& pair : colours) {
            // Each colour pair has its own object and its own emitter, which makes 3 bursts of 40,
            // 120 flakes in all.
            engine::SceneObject& layer = root.CreateChild("Flakes");
            // The emitting cone opens along +Z; turned to open upwards.
            layer.transform.SetLocalRotation(engine::math::Euler(-90.0f, 0.0f, 0.0f));
            engine::ParticleSystem& flakes = Burst(layer, 40, 3.0f);
            flakes.shape.shape = engine::ParticleSystem::Shape::Cone;
            flakes.shape.radius = 0.4f;
            flakes.shape.angle = 40.0f;
            flakes.startLifetime = {1.6f, 2.6f};
            flakes.startSpeed = {4.0f, 8.0f};
            flakes.startSize = {0.12f, 0.22f};
            flakes.startColor = {pair[0], pair[1]};
            // A flake shot straight up at 8 units a second peaks after about 1.3 s, some 5.3 units
            // up. The shortest life is 1.6 s, so even that one begins to fall before it vanishes.
            flakes.gravity = {0.0f, -6.0f, 0.0f};
        }
    });
}

engine::Template PropTemplates::TrashEnterEffect() {
    return engine::Template("TrashEnter", [](engine::SceneObject& root) {
        // The height is the root's own local position, so the effect has to be instantiated under
        // the bin, and setting its local position afterwards would lose the height.
        root.transform.SetLocalPosition(TRASH_ENTER_HEIGHT);
        engine::ParticleSystem& puff = Burst(root, 16, 1.0f);
        puff.shape.shape = engine::ParticleSystem::Shape::Sphere;
        puff.shape.radius = 0.3f;
        puff.startLifetime = {0.3f, 0.6f};
        puff.startSpeed = {1.0f, 2.5f};
        puff.startSize = {0.1f, 0.2f};
        puff.startColor = {glm::vec4(0.35f, 0.4f, 0.35f, 1.0f), glm::vec4(0.55f, 0.8f, 0.35f, 1.0f)};
        puff.gravity = {0.0f, -3.0f, 0.0f};
    });
}

engine::Template PropTemplates::TrashPopEffect() {
    return engine::Template("TrashPop", [](engine::SceneObject& root) {
        // Burst is used for its fade and world-space setup; the one-shot parts it also sets are
        // undone below.
        engine::ParticleSystem& pop = Burst(root, TRASH_POP_PARTICLES, 0.5f);
        // One emitter serves every swallow (Emit per puff): nothing of its own, room for a few puffs at once.
        pop.playOnActivate = false;
        pop.bursts.clear();
        // Room for four full puffs at once. As a particle lives at most 0.4 s, space frees up
        // quickly between swallows.
        pop.maxParticles = 4 * TRASH_POP_PARTICLES;
        pop.shape.shape = engine::ParticleSystem::Shape::Sphere;
        pop.shape.radius = 0.12f;
        pop.startLifetime = {0.2f, 0.4f};
        pop.startSpeed = {1.5f, 3.0f};
        pop.startSize = {0.06f, 0.14f};
        pop.startColor = {glm::vec4(1.0f), glm::vec4(0.6f, 0.95f, 0.85f, 1.0f)};
        pop.gravity = {0.0f, -6.0f, 0.0f};
    });
}

} // namespace game
