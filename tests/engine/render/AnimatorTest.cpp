/*
 * Drives an animator step by step and checks what it does to a small tree of objects. The tests
 * build controllers in code from parameters, states and transitions, add the animator to the root
 * object and then alternate between setting parameters and updating, because a parameter takes
 * effect at the next update. They cover writing curves to properties, choosing transitions,
 * blending during fades, sending clip events and restarting after reactivation.
 */
#include "engine/render/Animator.h"

#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::FloatCurve;
using Type = AnimatorController::ParameterType;
using Mode = AnimatorController::ConditionMode;

namespace {

// A clip that drives one property along a line from `from` to `to` over `length` seconds.
std::shared_ptr<AnimationClip> Line(const char* name, std::string path, AnimatedProperty property, float from,
                                    float to, float length, bool loop = false, std::string material = "") {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->loop = loop;
    // Nothing else sets a length: the curve's last key, at the given number of seconds, ends the
    // clip.
    clip->curves.push_back(
        {std::move(path), property, std::move(material), FloatCurve::Line(0, from, length, to)});
    return clip;
}

// Boat is the root, with Body and Arm below it, so with the animator on Boat a curve path is
// empty, 'Body' or 'Body/Arm'.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest()
        : root(world.ActiveScene().CreateObject("Boat")), arm(root.CreateChild("Body").CreateChild("Arm")) {}

    // Steps `seconds` of 1/60 s updates.
    void Run(Animator& a, float seconds) {
        // Rounding keeps a product that lands just under a whole number from costing a frame.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i)
            a.Update(1.0f / 60.0f);
    }

    // Must stay above the two references: members are initialised in this order, and the
    // constructor takes both objects from the world's scene.
    engine::Engine world{true};
    engine::SceneObject& root;
    engine::SceneObject& arm;
};

} // namespace

TEST_F(AnimatorTest, CurvesDriveTransformAndMaterialPropertiesOnTheirPaths) {
    auto shared = std::make_shared<engine::Material>("Unlit");
    shared->SetColor({1, 1, 1, 1});
    engine::MeshRenderer& renderer = arm.AddComponent<engine::MeshRenderer>(nullptr, shared);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Everything";
    auto add = [&](std::string path, AnimatedProperty p, float from, float to, std::string material = "") {
        // The lines added here run over one second, so an update of 0.5 puts each property
        // halfway.
        clip->curves.push_back({std::move(path), p, std::move(material), FloatCurve::Line(0, from, 1, to)});
    };
    add("Body/Arm", AnimatedProperty::PositionY, 0, 4);
    add("Body/Arm", AnimatedProperty::EulerY, 0, 90);
    add("", AnimatedProperty::ScaleUniform, 1, 3);
    add("Body", AnimatedProperty::ScaleZ, 1, 0);
    add("Body/Arm", AnimatedProperty::MaterialAlpha, 1, 0, "_Color");
    add("Body/Arm", AnimatedProperty::MaterialFloat, 0, 1, "_FillAmount");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Play", clip);
    // These positions hold the values that must outlive the animation: no curve touches the root's
    // position or the arm's x and z.
    root.transform.SetLocalPosition({5, 6, 7});
    arm.transform.SetLocalPosition({2, 0, 0});
    Animator& animator = root.AddComponent<Animator>(controller);

    animator.Update(0.5f);
    EXPECT_EQ(arm.transform.LocalPosition(), glm::vec3(2, 2, 0)) << "unanimated axes keep their values";
    EXPECT_NEAR(engine::math::Angle(arm.transform.LocalRotation(), engine::math::Euler(0, 45, 0)), 0.0f,
                1e-3f);
    EXPECT_EQ(root.transform.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(root.Find("Body")->transform.LocalScale(), glm::vec3(1, 1, 0.5f));
    EXPECT_EQ(root.transform.LocalPosition(), glm::vec3(5, 6, 7));
    ASSERT_TRUE(renderer.HasOwnMaterial()) << "animating a material never recolours the shared one";
    EXPECT_EQ(renderer.DrawnMaterial()->Color(), glm::vec4(1, 1, 1, 0.5f));
    EXPECT_FLOAT_EQ(renderer.DrawnMaterial()->GetFloat("_FillAmount"), 0.5f);
    // Alpha went to 0.5 on the renderer's own material; another object drawn with the shared one
    // would still be opaque.
    EXPECT_EQ(shared->Color(), glm::vec4(1.0f));

    animator.Update(2.0f);
    EXPECT_EQ(arm.transform.LocalPosition(), glm::vec3(2, 4, 0)) << "a one-shot clip holds its end";
}

TEST_F(AnimatorTest, TransitionsFollowTriggersBoolsAndClipEnds) {
    auto controller = std::make_shared<AnimatorController>();
    const int jump = controller->AddParameter("jump", Type::Trigger);
    const int running = controller->AddParameter("running", Type::Bool);
    const int speed = controller->AddParameter("speed", Type::Float);
    const int idle =
        controller->AddState("Idle", Line("Idle", "", AnimatedProperty::PositionX, 0, 0, 1, true));
    const int hop = controller->AddState("Jump", Line("Hop", "", AnimatedProperty::PositionY, 0, 2, 0.5f));
    const int run = controller->AddState("Run", Line("Run", "", AnimatedProperty::PositionZ, 0, 1, 1, true));
    // Has no clip and is not reached below; it is the target that a speed of 4 must miss, because
    // the threshold is 5.
    const int dash = controller->AddState("Dash", nullptr);
    controller->AddTransition(AnimatorController::ANY_STATE, hop).When(jump);
    // Exit time counts in clip lengths, so 1 means after 0.5 seconds for this clip.
    controller->AddTransition(hop, idle).AtExitTime(1.0f);
    controller->AddTransition(idle, run).When(running, Mode::If);
    controller->AddTransition(run, idle).When(running, Mode::IfNot);
    controller->AddTransition(run, dash).When(speed, Mode::Greater, 5.0f);
    Animator& a = root.AddComponent<Animator>(controller);

    Run(a, 0.5f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    a.SetTrigger("jump");
    EXPECT_TRUE(a.GetTrigger("jump"));
    a.Update(1.0f / 60.0f);
    EXPECT_EQ(a.CurrentStateName(), "Jump");
    EXPECT_FALSE(a.GetTrigger("jump")) << "the transition used the trigger up";
    Run(a, 0.4f);
    EXPECT_EQ(a.CurrentStateName(), "Jump");
    // The 24 frames before, 0.4 seconds, fell short of the 0.5 second clip; 9 more reach about
    // 0.55 and pass the exit time.
    Run(a, 0.15f);
    EXPECT_EQ(a.CurrentStateName(), "Idle") << "back when the clip has played to its end";

    a.SetBool("running", true);
    EXPECT_TRUE(a.GetBool("running"));
    a.Update(0.01f);
    EXPECT_EQ(a.CurrentStateName(), "Run");
    a.SetFloat("speed", 4.0f);
    a.Update(0.01f);
    EXPECT_EQ(a.CurrentStateName(), "Run");
    a.SetBool("running", false);
    a.Update(0.01f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    // A trigger reset before an update never fires.
    a.SetTrigger("jump");
    a.ResetTrigger("jump");
    a.Update(0.01f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    (void)dash;
}

TEST_F(AnimatorTest, ACrossFadeBlendsBothStatesAndUnanimatedPropertiesReturnToRest) {
    auto controller = std::make_shared<AnimatorController>();
    const int go = controller->AddParameter("go", Type::Trigger);
    const int a = controller->AddState("Low", Line("Low", "", AnimatedProperty::PositionY, 0, 0, 1, true));
    const int b =
        controller->AddState("High", Line("High", "", AnimatedProperty::PositionY, 10, 10, 1, true));
    const int c =
        controller->AddState("Aside", Line("Aside", "", AnimatedProperty::PositionX, 3, 3, 1, true));
    // The third argument is the fade in seconds; the transition from High to Aside gives none and
    // switches at once.
    controller->AddTransition(a, b, 1.0f).When(go);
    controller->AddTransition(b, c).When(go);
    Animator& animator = root.AddComponent<Animator>(controller);
    animator.Update(0.1f);
    animator.SetTrigger("go");
    // The update that takes the transition does not advance the fade: had its 0.1 seconds counted,
    // y would be 1, not 0.
    animator.Update(0.1f);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_NEAR(root.transform.LocalPosition().y, 0.0f, 1e-4f) << "the fade starts from the old state";
    // Half of the one-second fade from 0 to 10, so y is 5; the next half second completes it.
    animator.Update(0.5f);
    EXPECT_NEAR(root.transform.LocalPosition().y, 5.0f, 1e-4f);
    animator.Update(0.5f);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(root.transform.LocalPosition().y, 10.0f, 1e-4f);

    // The next state animates x only; y goes back to where it stood before the animator ran.
    animator.SetTrigger("go");
    animator.Update(0.1f);
    EXPECT_EQ(root.transform.LocalPosition(), glm::vec3(3, 0, 0));
    glm::vec3 position = root.transform.LocalPosition();
    // Stands for other code moving the object; Aside has no curve for y, so the animator must not
    // overwrite it.
    position.y = 7.0f;
    root.transform.SetLocalPosition(position);
    animator.Update(0.1f);
    EXPECT_EQ(root.transform.LocalPosition().y, 7.0f) << "written back once, then left alone";

    // A fade started by this call does advance in the next update, unlike one that begins inside
    // an update: 0.25 of 0.5 seconds gives a weight of one half.
    animator.CrossFade("Low", 0.5f);
    animator.Update(0.25f);
    EXPECT_NEAR(root.transform.LocalPosition().x, 1.5f, 1e-4f) << "halfway from 3 towards the rest value 0";
}

TEST_F(AnimatorTest, EventsFireOncePerRoundAtTheirTime) {
    auto clip = Line("Spin", "", AnimatedProperty::EulerY, 0, 360, 1.0f, true);
    // The clip has events at both ends: when it wraps, 'end' belongs to the round that closes and
    // 'start' to the next one, so both fall at 1.0, in that order.
    clip->events = {{0.0f, "start"}, {0.25f, "quarter"}, {1.0f, "end"}};
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Spin", clip);
    Animator& a = root.AddComponent<Animator>(controller);
    std::vector<std::pair<std::string, float>> fired;
    // StateTime is noted next to the name; it keeps growing over the rounds, which is why the
    // expected times run past 1.
    a.eventHandler = [&](const std::string& name) { fired.emplace_back(name, a.StateTime()); };
    testsupport::EventRecorder recorder;
    recorder.Record(a.OnAnimationEvent, "event");

    Run(a, 2.5f);
    const std::vector<std::pair<std::string, float>> expected = {
        {"start", 0.0f},    {"quarter", 0.25f}, {"end", 1.0f},   {"start", 1.0f},
        {"quarter", 1.25f}, {"end", 2.0f},      {"start", 2.0f}, {"quarter", 2.25f}};
    ASSERT_EQ(fired.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fired[i].first, expected[i].first);
        // Sent in the frame that reaches the event's time.
        EXPECT_GE(fired[i].second, expected[i].second - 1e-4f);
        // Allows one frame of delay: the event at 0.25 may arrive up to 1/60 second later, plus
        // rounding.
        EXPECT_LT(fired[i].second, expected[i].second + 1.0f / 60.0f + 1e-4f);
    }
    EXPECT_EQ(recorder.Count("event quarter"), 3) << "the engine event carries the same names";

    // One big step over several rounds still sends each once per round.
    fired.clear();
    // Goes from about 2.5 to 4.5 and so crosses 3.25 and 4.25.
    a.Update(2.0f);
    EXPECT_EQ(std::count_if(fired.begin(), fired.end(), [](const auto& f) { return f.first == "quarter"; }),
              2);

    // A one-shot clip sends its events once, however long it is held at its end.
    auto once = Line("Once", "", AnimatedProperty::PositionX, 0, 1, 0.5f);
    once->events = {{0.5f, "done"}};
    auto single = std::make_shared<AnimatorController>();
    single->AddState("Once", once);
    // The new controller starts in its own default state; clearing the list afterwards leaves just
    // this run to be counted.
    a.SetController(single);
    fired.clear();
    Run(a, 2.0f);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].first, "done");
}

TEST_F(AnimatorTest, ReactivationRestartsTheDefaultStateAndUnknownNamesAreLoggedOnce) {
    auto controller = std::make_shared<AnimatorController>();
    const int go = controller->AddParameter("go", Type::Bool);
    const int rest = controller->AddState("Rest", nullptr);
    const int move =
        controller->AddState("Move", Line("Move", "", AnimatedProperty::PositionX, 0, 1, 1, true));
    controller->AddTransition(rest, move).When(go);
    Animator& a = root.AddComponent<Animator>(controller);
    a.SetBool("go", true);
    // Here the engine's own frames drive the animator, without a direct call to Update.
    world.RunFrames(10);
    EXPECT_EQ(a.CurrentStateName(), "Move");
    root.SetActive(false);
    root.SetActive(true);
    // Checked before another frame runs: 'go' is still true, so the next update would leave Rest
    // again.
    EXPECT_EQ(a.CurrentStateName(), "Rest");
    EXPECT_TRUE(a.GetBool("go")) << "parameters keep their values";

    testsupport::LogCapture log;
    a.SetBool("missing", true);
    a.SetTrigger("missing");
    // An unknown bool reads as false, and this third use of the name adds no second warning.
    EXPECT_FALSE(a.GetBool("missing"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Animator on 'Boat': no parameter 'missing'"), 1)
        << log.Dump();
    a.Play("Nowhere");
    EXPECT_TRUE(log.Contains("no state 'Nowhere'"));
    // The second argument is a start point in clip lengths, and the state changes at once, without
    // an update.
    a.Play("Move", 0.5f);
    EXPECT_EQ(a.CurrentStateName(), "Move");
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.5f);
}
