// A game on one winding level that carries the real finish props built from the shipped models: the bin by
// the finish circle, the checkers on the finish line. The game controller runs the finish, the boat is fast
// (a lap of the circle takes about 6.4 s) and its thrown bags report where they land.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ModelLibrary.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/level/FinishBin.h"
#include "game/level/FinishCheckers.h"
#include "game/level/LevelLayout.h"
#include "game/level/PropTemplates.h"
#include "game/level/TrashMeter.h"
#include "game/services/PersistentData.h"
#include "tests/support/GameFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace finishtest {

inline std::string ModelsFolder() {
    return std::string(RIVERSWEEP_SOURCE_DIR) + "/data/models";
}

// Writes where its object was in the world when the object goes.
class LandingProbe : public engine::Component {
public:
    explicit LandingProbe(std::shared_ptr<std::vector<glm::vec3>> landings) : landings(std::move(landings)) {}
    void OnDestroy() override { landings->push_back(GetTransform().Position()); }

private:
    std::shared_ptr<std::vector<glm::vec3>> landings;
};

struct FinishWorld : testsupport::GameFixture {
    engine::ModelLibrary models{ModelsFolder()};
    std::shared_ptr<std::vector<glm::vec3>> landings = std::make_shared<std::vector<glm::vec3>>();

    // `storedFill`: the trash fill stored before the level starts.
    explicit FinishWorld(float storedFill = 0.0f) {
        withGameController = true;
        trashPrefabs.clear();
        if (storedFill > 0.0f)
            game::PersistentData::SaveJsonData(game::GameController::Data{0, storedFill},
                                               game::GameController::DATA_KEY);
        testsupport::FixtureLevel level = testsupport::FixtureLevel::Winding();
        level.decorate = [this](engine::SceneObject& root, game::LevelLayout&) {
            game::PropTemplates::BuildFinishProps(models, *root.GetComponent<game::LevelLayout>());
        };
        mainLevels.levels = {level.MakeTemplate()};
    }

    void StartFast() {
        Start();
        boat->maxSpeed = 5.0f;
        boat->acceleration = 1000.0f;
        const engine::Template bag = game::PropTemplates::TrashbagTemplate(models);
        boat->trashbagPrefab = engine::Template("Trashbag", [bag, log = landings](engine::SceneObject& root) {
            bag.BuildOn(root);
            root.AddComponent<LandingProbe>(log);
        });
    }
    // Holds the throttle until the boat is on the finish circle (the game controller takes over at the
    // finish line).
    bool DriveOntoFinishCircle() {
        boat->accelerating = true;
        return RunUntil([&] { return boat->isOnFinishCircle; }, 60 * 60);
    }

    game::LevelLayout& Level() const { return *levelController->currentLevel; }
    game::FinishBin& Bin() const { return *Level().Object().GetComponentInChildren<game::FinishBin>(); }
    game::TrashMeter& Meter() const { return *Bin().trashMeter; }
    game::FinishCheckers& Checkers() const {
        return *Level().Object().GetComponentInChildren<game::FinishCheckers>();
    }
};

} // namespace finishtest
