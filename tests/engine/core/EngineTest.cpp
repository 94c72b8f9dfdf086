/*
 * Runs an Engine on a virtual clock, frame by frame, and checks when components get their hooks
 * and when objects and scenes come and go. Recorder notes its lifecycle hooks in the journal,
 * which the fixture points at its own log for the length of one test, and counts frames and
 * physics steps in plain fields. Objects are built by registered scene functions, by a Template or
 * straight in the active scene. Destroy and LoadScene take full effect at the end of a frame, so a
 * test calls Frame before it looks at the final state.
 */
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Component;
using engine::Engine;
using engine::Scene;
using engine::SceneObject;

namespace {

// Not owned: it points into the running test's fixture and is null between tests, when Note drops
// its entry.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal as "<label>.<hook>".
class Recorder : public Component {
public:
    // Inside the parentheses label means the parameter, outside them the member.
    explicit Recorder(std::string label) : label(std::move(label)) {}
    void OnCreate() override { Note("create"); }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnFirstFrame() override { Note("first"); }
    // Steps and frames are counted and not journalled, so log.back() stays the last lifecycle hook
    // however many frames have run.
    void OnPhysicsStep() override { ++physicsSteps; }
    void OnFrame() override { ++frames; }
    void OnDestroy() override { Note("destroy"); }
    std::string label;
    int frames = 0;
    int physicsSteps = 0;

private:
    void Note(const char* hook) {
        // Any hook that runs while the fixture's engine is being destroyed comes after TearDown,
        // when the pointer is already null.
        if (journal) journal->push_back(label + "." + hook);
    }
};

// Counts before it throws, so frames tells how often the engine still called it after the first
// exception.
class Thrower : public Component {
public:
    void OnFrame() override {
        ++frames;
        throw std::runtime_error("boom");
    }
    int frames = 0;
};

// Sees the registry-like peers that exist when it is created.
class PeerCounter : public Component {
public:
    // The true asks for inactive Recorders as well, so peers count even if they have not been
    // activated yet.
    void OnCreate() override { peersAtCreate = GetEngine().FindAll<Recorder>(true).size(); }
    std::size_t peersAtCreate = 0;
};

// googletest builds a new fixture for each test, so no scene or journal entry carries over.
// Members are destroyed in reverse order, so the engine goes before the log its Recorders write
// to.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    Engine engine{true};
};

} // namespace

TEST_F(EngineTest, HooksRunInLifecycleOrder) {
    engine.RegisterScene("S", [](Scene& scene) { scene.CreateObject("a").AddComponent<Recorder>("a"); });
    engine.LoadSceneNow("S");
    // Creation and activation are over when LoadSceneNow returns, while OnFirstFrame waits for the
    // first Frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.activate"}));
    engine.Frame();
    EXPECT_EQ(log.back(), "a.first");
    auto* a = engine.FindFirst<Recorder>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frames, 1);
    a->Object().Destroy();
    EXPECT_EQ(engine.FindFirst<Recorder>(), nullptr) << "a destroyed object is no longer found";
    // The search above has already dropped the object; this frame is what runs OnDestroy and
    // brings the object count down to zero.
    engine.Frame();
    EXPECT_EQ(log.back(), "a.destroy");
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(EngineTest, SceneIsCompleteBeforeTheFirstCreationHookInAddOrder) {
    engine.RegisterScene("S", [](Scene& scene) {
        scene.CreateObject("counter").AddComponent<PeerCounter>();
        scene.CreateObject("r1").AddComponent<Recorder>("r1");
        scene.CreateObject("r2").AddComponent<Recorder>("r2");
    });
    engine.LoadSceneNow("S");
    // The counter was added first and still sees both Recorders, so the build function has to
    // finish before any OnCreate runs.
    EXPECT_EQ(engine.FindFirst<PeerCounter>()->peersAtCreate, 2u);
    // Each component gets its create and activate as a pair before the next one starts; it is not
    // all creates and then all activates.
    EXPECT_EQ(log, (std::vector<std::string>{"r1.create", "r1.activate", "r2.create", "r2.activate"}));
}

TEST_F(EngineTest, InactiveObjectIsCreatedWhenFirstActivated) {
    SceneObject& parent = engine.ActiveScene().CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>("c");
    // The child was never switched off itself. Its inactive parent is enough to hold back every
    // hook, creation included, until the parent comes on.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(engine.FindFirst<Recorder>(), nullptr);
    EXPECT_NE(engine.FindFirst<Recorder>(true), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.create", "c.activate"}));
    parent.SetActive(false);
    EXPECT_EQ(log.back(), "c.deactivate");
}

TEST_F(EngineTest, DisabledComponentGetsNoFramesAndNoFirstFrameUntilEnabled) {
    auto& r = engine.ActiveScene().CreateObject("o").AddComponent<Recorder>("r");
    r.SetEnabled(false);
    engine.RunFrames(3);
    EXPECT_EQ(r.frames, 0);
    // The three disabled frames must not use up OnFirstFrame; it is still owed and comes exactly
    // once in the next frame.
    r.SetEnabled(true);
    engine.Frame();
    EXPECT_EQ(r.frames, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.first"), 1);
}

TEST_F(EngineTest, ExceptionInAHookIsLoggedAndDisablesOnlyThatComponent) {
    testsupport::LogCapture capture;
    SceneObject& o = engine.ActiveScene().CreateObject("bad");
    auto& thrower = o.AddComponent<Thrower>();
    auto& recorder = o.AddComponent<Recorder>("ok");
    engine.RunFrames(3);
    // The first throw disables the component, so its count stays at 1 over three frames while its
    // neighbour on the same object gets all three. The single error line carries the object's name
    // in quotes.
    EXPECT_EQ(thrower.frames, 1);
    EXPECT_FALSE(thrower.IsEnabled());
    EXPECT_EQ(recorder.frames, 3);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "'bad'"), 1);
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(EngineTest, PhysicsStepsFollowScaledTime) {
    auto& r = engine.ActiveScene().CreateObject("o").AddComponent<Recorder>("r");
    engine.RunFrames(61); // the first frame only runs OnFirstFrame before physics
    // The 60 frames after the first make one second, which is 50 steps of 0.02 s.
    EXPECT_EQ(r.physicsSteps, 50);
    engine.GetClock().SetTimeScale(0.0f);
    engine.RunFrames(30);
    EXPECT_EQ(r.physicsSteps, 50);
}

TEST_F(EngineTest, DestroyDuringFrameIsDeferredToTheEnd) {
    SceneObject& root = engine.ActiveScene().CreateObject("root");
    SceneObject& child = root.CreateChild("child");
    child.AddComponent<Recorder>("child");
    engine.Frame();
    root.Destroy();
    EXPECT_EQ(root.Children().size(), 1u) << "the tree stays intact until the end of the frame";
    // Marking the root marks everything below it at once, although no object leaves the tree yet.
    EXPECT_TRUE(child.IsDestroyed());
    engine.Frame();
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(log.back(), "child.destroy");
}

TEST_F(EngineTest, LoadingASceneReplacesTheCurrentOneButKeepsSurvivors) {
    engine.RegisterScene("A", [](Scene& s) {
        s.CreateObject("a").AddComponent<Recorder>("a");
        s.CreateObject("keeper").AddComponent<Recorder>("keeper");
    });
    engine.RegisterScene("B", [](Scene& s) { s.CreateObject("b").AddComponent<Recorder>("b"); });
    engine.LoadSceneNow("A");
    // This has to be asked for before the load runs; object "a", which is not marked, goes away
    // with its scene.
    engine.KeepAcrossLoads(*engine.ActiveScene().Find("keeper"));
    engine.LoadScene("B");
    EXPECT_EQ(engine.ActiveScene().Name(), "A") << "a requested load waits for the end of the frame";
    engine.Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "B");
    std::vector<std::string> labels;
    for (auto* r : engine.FindAll<Recorder>())
        labels.push_back(r->label);
    // The order counts as well: the survivor is listed before the object of the new scene.
    EXPECT_EQ(labels, (std::vector<std::string>{"keeper", "b"}));
}

TEST_F(EngineTest, UnknownSceneIsAnErrorAndKeepsTheCurrentScene) {
    testsupport::LogCapture capture;
    engine.RegisterScene("A", [](Scene& s) { s.CreateObject("a"); });
    engine.LoadSceneNow("A");
    EXPECT_FALSE(engine.LoadSceneNow("Nope"));
    EXPECT_EQ(engine.ActiveScene().Name(), "A");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Nope"), 1);
}

TEST_F(EngineTest, TemplateBuildsAFreshTreeEachTimeAndCreatesAfterBuilding) {
    engine::Template tpl("Thing", [](SceneObject& root) {
        root.AddComponent<PeerCounter>();
        root.CreateChild("part").AddComponent<Recorder>("part");
    });
    SceneObject& holder = engine.ActiveScene().CreateObject("holder");
    // Instantiate takes either a parent object or a scene; given a scene, the tree is built at its
    // top level.
    SceneObject& first = tpl.Instantiate(holder);
    SceneObject& second = tpl.Instantiate(engine.ActiveScene());
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.Parent(), &holder);
    EXPECT_EQ(first.name, "Thing");
    ASSERT_NE(first.Find("part"), nullptr);
    // The root's counter is added before the part exists and still counts it, so OnCreate waits
    // for the whole tree. The second tree sees its own part and the first tree's, which makes 2.
    EXPECT_EQ(first.GetComponent<PeerCounter>()->peersAtCreate, 1u);
    EXPECT_EQ(second.GetComponent<PeerCounter>()->peersAtCreate, 2u);
}

TEST_F(EngineTest, ParentingChangesActiveStateAndKeepsWorldPose) {
    SceneObject& off = engine.ActiveScene().CreateObject("off");
    off.transform.SetLocalPosition({10, 0, 0});
    off.SetActive(false);
    SceneObject& mover = engine.ActiveScene().CreateObject("mover");
    mover.transform.SetLocalPosition({1, 2, 3});
    auto& r = mover.AddComponent<Recorder>("m");
    mover.SetParent(&off);
    EXPECT_FALSE(r.IsActiveAndEnabled());
    EXPECT_EQ(log.back(), "m.deactivate");
    // SetParent keeps the world pose unless told otherwise: world x is 1 and the parent stands at
    // 10, so the local x becomes 1 - 10 = -9.
    EXPECT_NEAR(mover.transform.LocalPosition().x, -9.0f, 1e-5f);
    EXPECT_NEAR(mover.transform.Position().z, 3.0f, 1e-5f);
    off.SetParent(&mover); // a cycle is refused
    EXPECT_EQ(off.Parent(), nullptr);
}

TEST_F(EngineTest, ShutdownRaisesQuitThenDestroysEverything) {
    engine.ActiveScene().CreateObject("a").AddComponent<Recorder>("a");
    bool quit = false;
    auto sub = engine.OnQuit.Subscribe([&] {
        quit = true;
        // Finding the Recorder from inside the handler shows that nothing has been destroyed yet
        // when quit is raised.
        EXPECT_EQ(engine.FindAll<Recorder>().size(), 1u);
    });
    engine.Shutdown();
    // Without this flag the check inside the handler would pass unnoticed if the handler were
    // never called.
    EXPECT_TRUE(quit);
    EXPECT_EQ(log.back(), "a.destroy");
}

TEST_F(EngineTest, AliveFlagsTurnFalseWhenMarkedAndStayReadableAfterTheFree) {
    SceneObject& object = engine.ActiveScene().CreateObject("held");
    auto& recorder = object.AddComponent<Recorder>("held");
    SceneObject& survivor = engine.ActiveScene().CreateObject("survivor");
    auto& lone = survivor.AddComponent<Recorder>("lone");
    // The flags are taken while everything is alive. After the frame below, the references object,
    // recorder and lone refer to freed memory, and these flags are all that may still be read.
    const auto objectAlive = object.AliveFlag();
    const auto componentAlive = recorder.AliveFlag();
    const auto loneAlive = lone.AliveFlag();
    EXPECT_TRUE(*objectAlive && *componentAlive && *loneAlive);
    EXPECT_EQ(object.AliveFlag(), objectAlive) << "one flag per object";

    object.Destroy();
    lone.Destroy();
    EXPECT_FALSE(*objectAlive) << "false as soon as the object is marked, before the end of the frame";
    EXPECT_FALSE(*componentAlive) << "destroying an object destroys its components";
    EXPECT_FALSE(*loneAlive);
    engine.Frame();
    EXPECT_FALSE(*objectAlive) << "still readable after the object is freed";
    // The survivor lost its only component, but the object itself was not destroyed.
    EXPECT_TRUE(*survivor.AliveFlag());
}

namespace {

// On activation, switches another object on, and the first time gives its own object a new child; both must
// be walked correctly while the activation that called it is still walking its own snapshot.
class Switcher : public Component {
public:
    // Set by the test after AddComponent has returned, so OnActivate has to cope with null.
    SceneObject* other = nullptr;
    void OnActivate() override {
        if (other) other->SetActive(true);
        // The check for children makes this happen once. Adding a child on each activation would
        // push the count past 7 in a later round.
        if (Object().Children().empty()) Object().CreateChild("Late").AddComponent<Recorder>("late");
    }
};

} // namespace

TEST_F(EngineTest, ActivationWalksSurviveHooksThatSwitchOtherObjects) {
    // Guards the reuse of the activation walk's snapshots: a nested walk started from a hook must not
    // overwrite the snapshot the outer walk is still reading.
    Engine engine(true);
    // The local engine hides the fixture's, but the Recorders still write to the fixture's log,
    // because journal points there.
    Scene& scene = engine.ActiveScene();
    SceneObject& panel = scene.CreateObject("Panel");
    SceneObject& other = scene.CreateObject("Other");
    for (int i = 0; i < 3; ++i)
        other.CreateChild("OtherChild").AddComponent<Recorder>("o" + std::to_string(i));
    panel.CreateChild("First").AddComponent<Switcher>().other = &other;
    for (int i = 0; i < 3; ++i)
        panel.CreateChild("Child").AddComponent<Recorder>("p" + std::to_string(i));
    panel.SetActive(false);
    other.SetActive(false);
    // Building and switching off the two objects left entries of their own, which must not count
    // towards the first round.
    log.clear();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The test never switches "Other" on itself; that happens in the Switcher's hook, in the
        // middle of this walk over the panel's children.
        panel.SetActive(true);
        int activations = 0;
        for (const std::string& line : log)
            if (line.ends_with(".activate")) ++activations;
        // Three children of each object, and the child made by the hook.
        EXPECT_EQ(activations, 7) << ::testing::PrintToString(log);
        for (const char* label : {"p0", "p1", "p2", "o0", "o1", "o2", "late"})
            EXPECT_NE(std::find(log.begin(), log.end(), std::string(label) + ".activate"), log.end())
                << label;
        panel.SetActive(false);
        // Nothing else turns "Other" off. Left on, it would log no activations in the next round,
        // and the count would fall three short.
        other.SetActive(false);
        log.clear();
    }
}

// The tracked list of a type answers what the search over every component answers, in the same order,
// through creation before and after the list starts, deactivation, destruction and scene loads.
TEST_F(EngineTest, TrackedComponentsMatchTheFullSearch) {
    engine.RegisterScene("S", [](Scene& scene) {
        for (int i = 0; i < 4; ++i)
            scene.CreateObject("early").AddComponent<Recorder>("e" + std::to_string(i));
        scene.CreateObject("other").AddComponent<Thrower>();
    });
    engine.LoadSceneNow("S");
    std::vector<Recorder*> tracked, searched;
    // Asks both searches for active components first and then for inactive ones too. The tracked
    // vector therefore ends up with the fuller answer, which is what the size checks further down
    // read.
    auto same = [&](const char* step) {
        for (bool inactiveToo : {false, true}) {
            engine.FindTrackedInto(tracked, inactiveToo);
            engine.FindAllInto(searched, inactiveToo);
            EXPECT_EQ(tracked, searched) << step << (inactiveToo ? " (inactive too)" : "");
        }
    };
    // The first tracked search for Recorder happens inside this call, so the four from the scene
    // are older than the list and must be taken into it.
    same("before the list starts");
    SceneObject& late = engine.ActiveScene().CreateObject("late");
    late.AddComponent<Recorder>("late");
    SceneObject& child = late.CreateChild("child");
    child.AddComponent<Recorder>("child");
    same("created after");
    late.SetActive(false);
    same("deactivated with its child");
    late.SetActive(true);
    engine.FindFirst<Recorder>()->Object().Destroy();
    same("destroyed, before the flush");
    engine.Frame();
    same("destroyed, after the flush");
    // Four from the scene, plus "late" and "child", less the one destroyed, makes 5.
    EXPECT_EQ(tracked.size(), 5u);
    child.Destroy();
    engine.Frame();
    same("child destroyed");
    engine.LoadSceneNow("S");
    engine.Frame();
    same("scene reloaded");
    // The reload replaces everything, "late" included because it was not kept across loads, and
    // leaves the scene's own four.
    EXPECT_EQ(tracked.size(), 4u);
}

namespace {

// Has only a late-frame hook; the engine learns that its other per-step hooks are empty.
class LateCounter : public Component {
public:
    void OnLateFrame() override { ++lateFrames; }
    int lateFrames = 0;
};
// Overrides no hook at all, so the engine can stop visiting it altogether.
class Silent : public Component {};

} // namespace

// Components whose class leaves a hook empty stop being visited for it; the others keep their hooks every
// frame and step, through destroys and additions made while the frame runs.
TEST_F(EngineTest, EmptyHooksAreDroppedWithoutLosingTheOthers) {
    std::vector<Recorder*> recorders;
    std::vector<LateCounter*> late;
    SceneObject& holder = engine.ActiveScene().CreateObject("holder");
    for (int i = 0; i < 4; ++i) {
        // The three classes alternate on one object, so the entries that get dropped lie between
        // entries that must stay.
        holder.AddComponent<Silent>();
        recorders.push_back(&holder.AddComponent<Recorder>("r" + std::to_string(i)));
        late.push_back(&holder.AddComponent<LateCounter>());
    }
    engine.RunFrames(3);
    // One of each goes away; new ones join between frames.
    recorders[1]->Destroy();
    late[2]->Destroy();
    engine.Frame();
    Recorder& joined = holder.AddComponent<Recorder>("joined");
    LateCounter& joinedLate = holder.AddComponent<LateCounter>();
    holder.AddComponent<Silent>();
    engine.RunFrames(5);
    // Index 1 is left out because that Recorder was freed by the frame after its Destroy; the late
    // counters below skip 2 for the same reason. The others ran 3 + 1 + 5 = 9 frames.
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(recorders[static_cast<std::size_t>(i)]->frames, 9) << i;
        EXPECT_EQ(recorders[static_cast<std::size_t>(i)]->physicsSteps, recorders[0]->physicsSteps) << i;
    }
    for (int i : {0, 1, 3})
        EXPECT_EQ(late[static_cast<std::size_t>(i)]->lateFrames, 9) << i;
    // The comparison of step counts above would also pass if every count were zero; this rules
    // that out.
    EXPECT_GT(recorders[0]->physicsSteps, 0);
    EXPECT_EQ(joined.frames, 5);
    EXPECT_EQ(joinedLate.lateFrames, 5);
}

// Several components of one living object destroyed in the same frame all go, and their object keeps the
// rest.
TEST_F(EngineTest, SeveralComponentsOfOneObjectDestroyedTogetherAllGo) {
    SceneObject& holder = engine.ActiveScene().CreateObject("holder");
    Recorder& first = holder.AddComponent<Recorder>("first");
    Recorder& kept = holder.AddComponent<Recorder>("kept");
    Recorder& second = holder.AddComponent<Recorder>("second");
    LateCounter& third = holder.AddComponent<LateCounter>();
    engine.Frame();
    first.Destroy();
    second.Destroy();
    third.Destroy();
    engine.Frame();
    // An ASSERT and not an EXPECT, because the next line reads element 0.
    ASSERT_EQ(holder.Components().size(), 1u);
    // Comparing addresses shows that the component stayed where it was when its neighbours on both
    // sides went, so references to it remain valid.
    EXPECT_EQ(holder.Components()[0].get(), &kept);
    EXPECT_EQ(std::count(log.begin(), log.end(), "first.destroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second.destroy"), 1);
    engine.Frame();
    EXPECT_EQ(kept.frames, 3);
}
