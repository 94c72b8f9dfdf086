// A steady frame of a moving scene, collected, sorted and drawn, touches the heap not at all: not through
// operator new, not through malloc and its family. This program links the allocation counter, which counts
// both and puts each allocation down to the program or to the shared libraries (the GL driver) beside it.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/window/Window.h"
#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using testsupport::AllocationTally;

namespace {

// Each way of taking a block from the heap is counted once as the program's, and each block given back once.
TEST(AllocationCounter, CountsEveryAllocatorOfTheProgram) {
    struct Case {
        const char* name;
        std::function<void()> allocateAndFree;
        bool mallocFamily;
    };
    // volatile pointers keep the compiler from pairing up and dropping the calls.
    const std::vector<Case> cases = {
        // A new-expression whose result never escapes may be elided by an optimising compiler; the
        // pointer goes through a volatile to keep it.
        {"operator new",
         [] {
             int* volatile p = new int(1);
             delete p;
         },
         false},
        {"operator new[]",
         [] {
             int* volatile p = new int[4];
             delete[] p;
         },
         false},
        {"aligned new",
         [] { ::operator delete (::operator new (64, std::align_val_t{64}), std::align_val_t{64}); }, false},
        {"malloc",
         [] {
             void* volatile p = std::malloc(24);
             std::free(p);
         },
         true},
        {"calloc",
         [] {
             void* volatile p = std::calloc(3, 8);
             std::free(p);
         },
         true},
        {"aligned_alloc",
         [] {
             void* volatile p = std::aligned_alloc(64, 128);
             std::free(p);
         },
         true},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             ASSERT_EQ(posix_memalign(&p, 64, 100), 0);
             void* volatile q = p;
             std::free(q);
         },
         true},
    };
    for (const Case& c : cases) {
        if (c.mallocFamily && !testsupport::CountsMallocFamily()) continue;
        const AllocationTally before = testsupport::Allocations();
        c.allocateAndFree();
        const AllocationTally spent = testsupport::Allocations() - before;
        EXPECT_EQ(spent.program, 1) << c.name;
        EXPECT_EQ(spent.outside, 0) << c.name;
        EXPECT_EQ(spent.frees, 1) << c.name;
    }
    if (!testsupport::CountsMallocFamily()) GTEST_SKIP() << "sanitizer build: only operator new is counted";
    {
        // The C library's own calls that hand back a block count on its side of the line.
        const AllocationTally before = testsupport::Allocations();
        char* volatile p = strdup("river");
        std::free(p);
        const AllocationTally spent = testsupport::Allocations() - before;
        EXPECT_EQ(spent.Allocations(), 1);
        EXPECT_EQ(spent.frees, 1);
    }
    // realloc that moves a block takes one and gives one back.
    void* p = std::malloc(8);
    const AllocationTally before = testsupport::Allocations();
    void* volatile q = std::realloc(p, 1 << 20);
    const AllocationTally spent = testsupport::Allocations() - before;
    EXPECT_EQ(spent.program, 1);
    EXPECT_EQ(spent.frees, 1);
    std::free(q);
}

// The demo scene with 60 shapes that move, turn and scale every frame, a looping particle emitter and a trail
// on a moving object, seen by two cameras.
struct MovingScene {
    explicit MovingScene(engine::Engine& world) : world(world) {
        engine::SceneObject& eye = engine::DemoScene::Build(world.ActiveScene(), 60);
        engine::SceneObject& second = world.ActiveScene().CreateObject("Second camera");
        second.transform.SetLocalPosition(eye.transform.LocalPosition());
        second.AddComponent<engine::Camera>().depth = 1.0f;
        second.GetComponent<engine::Camera>()->clearMode = engine::Camera::ClearMode::DepthOnly;
        for (engine::SceneObject* o : world.ActiveScene().Roots())
            if (o->name == "Shape") shapes.push_back(o);
        engine::SceneObject& effects = world.ActiveScene().CreateObject("Effects");
        effects.transform.SetLocalPosition({0.0f, 1.0f, 12.0f});
        auto& particles = effects.AddComponent<engine::ParticleSystem>();
        particles.rateOverTime = 120.0f;
        particles.maxParticles = 400;
        auto& trail = effects.AddComponent<engine::TrailRenderer>();
        trail.time = 0.5f;
        mover = &effects;
    }

    void Step() {
        ++frame;
        const float t = static_cast<float>(frame) / 60.0f;
        glm::vec3 moverPosition = mover->transform.LocalPosition();
        moverPosition.x = 3.0f * std::sin(t * 2.0f);
        mover->transform.SetLocalPosition(moverPosition);
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            engine::Transform& tr = shapes[i]->transform;
            glm::vec3 position = tr.LocalPosition();
            position.y = 0.5f + 0.3f * std::sin(t + static_cast<float>(i));
            tr.SetLocalPosition(position);
            tr.SetLocalRotation(glm::angleAxis(t, glm::vec3(0.0f, 1.0f, 0.0f)));
            tr.SetLocalScale(glm::vec3(1.0f + 0.1f * std::cos(t)));
        }
        world.Frame();
    }

    engine::Engine& world;
    std::vector<engine::SceneObject*> shapes;
    engine::SceneObject* mover = nullptr;
    int frame = 0;
};

// Steps `scene` past the particles' lifetime (their count is level from then on), so every buffer has grown,
// then counts over two seconds of frames.
AllocationTally SteadyFrames(MovingScene& scene, const std::function<void()>& afterFrame) {
    for (int i = 0; i < 400; ++i) {
        scene.Step();
        afterFrame();
    }
    const AllocationTally before = testsupport::Allocations();
    for (int i = 0; i < 120; ++i) {
        scene.Step();
        afterFrame();
    }
    return testsupport::Allocations() - before;
}

TEST(RenderAllocation, SteadyHeadlessFrameAllocatesNothing) {
    engine::Engine world{true};
    engine::Renderer& renderer = world.AddSystem(engine::Renderer::CreateNull());
    MovingScene scene(world);
    const AllocationTally spent = SteadyFrames(scene, [] {});
    ASSERT_GT(renderer.Stats().triangles, 60 * 12);
    ASSERT_GT(renderer.Stats().particles, 0);
    EXPECT_EQ(spent.program, 0);
    EXPECT_EQ(spent.outside, 0);
    EXPECT_EQ(spent.frees, 0);
}

// In a window the program's side stays at zero; what the GL driver allocates on its own is reported apart.
class RenderAllocationWindow : public ::testing::TestWithParam<bool> {};

TEST_P(RenderAllocationWindow, SteadyDrawnFrameAllocatesNothingInTheProgram) {
    engine::WindowSettings s;
    s.title = "allocation test";
    s.width = 180;
    s.height = 320;
    s.gles = GetParam();
    s.hidden = true;
    s.vsync = false;
    std::unique_ptr<engine::Window> window = engine::Window::Create(s);
    ASSERT_NE(window, nullptr)
        << "no GL context: GL tests need SDL_VIDEODRIVER=offscreen (EGL) or an X server";
    AllocationTally spent;
    {
        engine::Engine world{true};
        engine::Renderer& renderer = world.AddSystem(engine::Renderer::CreateForWindow(*window));
        MovingScene scene(world);
        spent = SteadyFrames(scene, [&] { renderer.Finish(); });
        EXPECT_GT(renderer.Stats().triangles, 60 * 12);
    }
    EXPECT_EQ(spent.program, 0);
    RecordProperty("driver_allocations_per_frame", std::to_string(spent.outside / 120));
    std::printf("GL driver and other libraries: %.1f allocations per frame\n",
                static_cast<double>(spent.outside) / 120.0);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderAllocationWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Gles30" : "Gl33"; });

} // namespace
