// Reading the world matrices of every leaf of a level-shaped scene (a level root, 60 models of a root, two
// parts and six leaves each): with nothing moved, and after every model root moved. Each is reported against
// building the same matrices afresh up the chain in the same run (x_fresh_chain), which is what a read would
// cost without the cache.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int MODELS = 60;
constexpr int PARTS = 2;
constexpr int LEAVES_PER_PART = 3;
constexpr int BASELINE_ROUNDS = 200;

struct LevelScene {
    engine::Engine engine{true};
    std::vector<engine::SceneObject*> modelRoots;
    std::vector<engine::SceneObject*> leaves;

    LevelScene() {
        engine::SceneObject& level = engine.ActiveScene().CreateObject("Level");
        for (int m = 0; m < MODELS; ++m) {
            engine::SceneObject& model = level.CreateChild("Model " + std::to_string(m));
            model.transform.SetLocalPosition({static_cast<float>(m), 0.0f, 2.0f * static_cast<float>(m)});
            model.transform.SetLocalRotation(engine::math::Euler(0.0f, 7.0f * static_cast<float>(m), 0.0f));
            modelRoots.push_back(&model);
            for (int p = 0; p < PARTS; ++p) {
                engine::SceneObject& part = model.CreateChild("Part");
                part.transform.SetLocalPosition({0.0f, 0.5f * static_cast<float>(p), 0.0f});
                part.transform.SetLocalScale(glm::vec3(1.1f));
                for (int l = 0; l < LEAVES_PER_PART; ++l) {
                    engine::SceneObject& leaf = part.CreateChild("Leaf");
                    leaf.transform.SetLocalPosition({0.2f * static_cast<float>(l), 0.0f, 0.0f});
                    leaves.push_back(&leaf);
                }
            }
        }
    }

    void ReadLeaves() const {
        for (const engine::SceneObject* leaf : leaves)
            benchmark::DoNotOptimize(leaf->transform.WorldMatrix());
    }
    void MoveRoots(int frame) {
        const float x = frame % 2 == 0 ? 0.25f : -0.25f;
        for (engine::SceneObject* model : modelRoots) {
            const glm::vec3 position = model->transform.LocalPosition();
            model->transform.SetLocalPosition({x, position.y, position.z});
        }
    }
};

glm::mat4 FreshMatrix(const engine::Transform& t) {
    const glm::mat4 local = t.LocalMatrix();
    return t.Parent() ? FreshMatrix(*t.Parent()) * local : local;
}

// Seconds per pass of building every leaf's matrix afresh.
double FreshChainSeconds(const LevelScene& scene) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < BASELINE_ROUNDS; ++i)
        for (const engine::SceneObject* leaf : scene.leaves)
            benchmark::DoNotOptimize(FreshMatrix(leaf->transform));
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / BASELINE_ROUNDS;
}

void Report(benchmark::State& state, const LevelScene& scene, double loopSeconds) {
    const double perPass = loopSeconds / static_cast<double>(state.iterations());
    state.counters["per_leaf"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(scene.leaves.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_fresh_chain"] = perPass / FreshChainSeconds(scene);
}

void ReadUnmovedLeaves(benchmark::State& state) {
    LevelScene scene;
    scene.ReadLeaves();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        scene.ReadLeaves();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    Report(state, scene, spent.count());
}
BENCHMARK(ReadUnmovedLeaves);

// The moves are part of the timed pass: marking the models' subtrees is the cost a move brings.
void ReadLeavesAfterRootsMove(benchmark::State& state) {
    LevelScene scene;
    scene.ReadLeaves();
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.MoveRoots(++frame);
        scene.ReadLeaves();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    Report(state, scene, spent.count());
}
BENCHMARK(ReadLeavesAfterRootsMove);

} // namespace

BENCHMARK_MAIN();
