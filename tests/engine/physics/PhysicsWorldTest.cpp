/*
 * Checks which contacts the physics world reports, to whom and in what order, by placing
 * overlapping shapes, running steps and comparing a journal of callbacks. A pair counts when at
 * least one side has an enabled body, the two sides do not share a body and their layers may meet.
 * It then goes through begin, stay and end, heard by both colliders' objects and by their bodies'
 * objects. Further tests remove objects between steps or inside callbacks, and compare the two
 * broad phases, which must deliver identical journals.
 */
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using engine::CapsuleDirection;
using engine::Collider;
using engine::Component;
using engine::Contact;
using engine::KinematicBody;
using engine::SceneObject;
using physicstest::AddBox;
using physicstest::AddCapsule;
using physicstest::AddSphere;
using physicstest::ContactRecord;
using physicstest::PhysicsScene;

namespace {

// Moves its object's body along a path given per physics step (1, 2, ...), as gameplay code does.
class PathMover : public Component {
public:
    explicit PathMover(std::function<glm::vec3(int)> path) : path(std::move(path)) {}
    // Looked up once and used without a check, so the object needs its KinematicBody before this
    // component is created.
    void OnCreate() override { body = Object().GetComponent<KinematicBody>(); }
    void OnPhysicsStep() override {
        // Incremented before use, so the path first sees 1 and its argument matches the world's
        // step count when both start together.
        ++step;
        body->MovePosition(path(step));
    }
    std::function<glm::vec3(int)> path;
    KinematicBody* body = nullptr;
    int step = 0;
};

// Runs an action on contact begin, for the given tag.
class OnBegin : public Component {
public:
    // Tests add it after the recorder, so the journal already has the begin when the action
    // destroys or disables something.
    OnBegin(std::string tag, std::function<void(const Contact&)> action)
        : tag(std::move(tag)), action(std::move(action)) {}
    void OnContactBegin(const Contact& c) override {
        if (c.otherTag == tag) action(c);
    }
    std::string tag;
    std::function<void(const Contact&)> action;
};

// Throws on its first begin. `stays` then shows whether the component is still called afterwards.
class ThrowsOnBegin : public Component {
public:
    void OnContactBegin(const Contact&) override { throw std::runtime_error("bad contact"); }
    void OnContactStay(const Contact&) override { ++stays; }
    int stays = 0;
};

std::vector<std::string> Kinds(const std::vector<ContactRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(r.kind);
    return out;
}

} // namespace

TEST(PhysicsContacts, BodyPassingThroughTriggerGetsBeginStaysAndEndOnBothSides) {
    PhysicsScene s;
    SceneObject& boat = s.CreateRecorded("boat");
    boat.AddComponent<KinematicBody>();
    // Contact needs a distance below 0.5 + 0.5 = 1, so z between 4 and 6. Step 39 is at 3.95 and
    // step 60 at 6.05; the offset of 0.05 keeps every step clear of the exact edge.
    AddSphere(boat, 0.5f);
    // From step 40 (z = 4.05) to step 59 (z = 5.95) the sphere overlaps the unit box at z = 5.
    boat.AddComponent<PathMover>(
        [](int k) { return glm::vec3(0.0f, 0.0f, 0.05f + 0.1f * static_cast<float>(k)); });
    SceneObject& rock = s.CreateRecorded("rock", {{0, 0, 5}});
    rock.tag = "Obstacle";
    AddBox(rock, glm::vec3(1.0f), true);

    s.engine.RunFrames(60);
    EXPECT_EQ(s.world.StepCount(), 50u) << "the virtual clock owes 50 physics steps per 60 frames";
    // Brings the total to 80 steps, well past the end at step 60, so a repeated end would show up
    // too.
    s.Steps(30);

    std::vector<std::string> expectedKinds{"begin"};
    // Begin at step 40, stays at steps 41 to 59, which makes 19, and the end at step 60: 21
    // records on each side.
    expectedKinds.insert(expectedKinds.end(), 19, "stay");
    expectedKinds.push_back("end");
    const auto boatSide = s.For("boat");
    const auto rockSide = s.For("rock");
    EXPECT_EQ(Kinds(boatSide), expectedKinds);
    EXPECT_EQ(Kinds(rockSide), expectedKinds);
    ASSERT_EQ(boatSide.size(), expectedKinds.size());
    for (std::size_t i = 0; i < boatSide.size(); ++i) {
        // The records fall on consecutive steps, so index 0 is step 40 and index 20, the end, is
        // step 60.
        EXPECT_EQ(boatSide[i].step, 40u + i);
        EXPECT_EQ(rockSide[i].step, 40u + i);
    }
    const ContactRecord& seenByBoat = boatSide.front();
    EXPECT_EQ(seenByBoat.other, "rock");
    EXPECT_EQ(seenByBoat.otherTag, "Obstacle");
    EXPECT_TRUE(seenByBoat.isTrigger);
    // `hasBody` describes the receiver's own side and `hasOtherBody` the opposite one, so the
    // values swap when the rock is the receiver.
    EXPECT_TRUE(seenByBoat.hasBody);
    EXPECT_FALSE(seenByBoat.hasOtherBody);
    const ContactRecord& seenByRock = rockSide.front();
    EXPECT_EQ(seenByRock.other, "boat");
    EXPECT_EQ(seenByRock.otherTag, "Untagged");
    EXPECT_TRUE(seenByRock.hasOtherBody);
    EXPECT_EQ(s.journal[0].Line(), "boat begin rock") << "the older collider's side hears first";
    EXPECT_EQ(s.journal[1].Line(), "rock begin boat");
}

TEST(PhysicsContacts, ChildCollidersReportToTheirOwnObjectAndToTheirBody) {
    PhysicsScene s;
    SceneObject& boat = s.CreateRecorded("boat");
    boat.AddComponent<KinematicBody>();
    SceneObject& hull = s.CreateRecorded("hull", {}, &boat);
    AddSphere(hull, 0.5f);
    s.CreateRecorded("mast", {{0, 1, 0}}, &hull); // no collider: hears nothing
    // A child with a body of its own: its colliders belong to it, not to the boat.
    SceneObject& dinghy = s.CreateRecorded("dinghy", {{0.6f, 0, 0}}, &boat);
    dinghy.AddComponent<KinematicBody>();
    AddSphere(dinghy, 0.5f);
    SceneObject& trash = s.CreateRecorded("trash");
    AddSphere(trash, 0.3f, true);

    s.Steps(1);
    // Pairs come in the order their colliders were created: hull-dinghy, hull-trash, dinghy-trash.
    // Within a pair the older collider's object hears first, then its body's object if that is a
    // different one, then the other side. The dinghy carries both collider and body and hears
    // once.
    EXPECT_EQ(s.Lines(),
              (std::vector<std::string>{"hull begin dinghy", "boat begin dinghy", "dinghy begin hull", //
                                        "hull begin trash", "boat begin trash", "trash begin hull",    //
                                        "dinghy begin trash", "trash begin dinghy"}));
    for (const auto& r : s.For("boat")) {
        EXPECT_EQ(r.collider, "hull") << "the body hears which of its colliders touched";
        EXPECT_TRUE(r.hasBody);
    }
}

TEST(PhysicsContacts, StaticCollidersNeverReportEachOther) {
    PhysicsScene s;
    SceneObject& wall = s.CreateRecorded("wall");
    AddBox(wall);
    SceneObject& coin = s.CreateRecorded("coin", {{0.3f, 0, 0}});
    AddSphere(coin, 0.5f, true);
    // The shapes overlap from the start, but neither has a body, so even a trigger stays silent.
    s.Steps(5);
    EXPECT_TRUE(s.journal.empty());

    // A body added later makes the pair count; taking it away again ends the contact.
    auto& body = coin.AddComponent<KinematicBody>();
    s.Steps(2);
    // The wall still comes first although the coin has the body: the age of the colliders decides
    // the order, not who can move.
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"wall begin coin", "coin begin wall", "wall stay coin",
                                                   "coin stay wall"}));
    s.journal.clear();
    // Both colliders stay in the world, so the pair gets a proper end, and only one in three
    // steps. A collider that leaves the world itself ends without any event.
    body.SetEnabled(false);
    s.Steps(3);
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"wall end coin", "coin end wall"}));
}

TEST(PhysicsContacts, WorldInstalledLateAdoptsWhatIsAlreadyActive) {
    testsupport::LogCapture log;
    engine::Engine engine(true);
    std::vector<ContactRecord> journal;
    SceneObject& boat = engine.ActiveScene().CreateObject("boat");
    boat.AddComponent<physicstest::ContactRecorder>(journal);
    boat.AddComponent<KinematicBody>();
    AddSphere(boat, 0.5f);
    SceneObject& rock = engine.ActiveScene().CreateObject("rock");
    AddBox(rock, glm::vec3(1.0f), true);
    // Three physics components were added without a world: one body and two colliders.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no physics world"), 3);

    engine::PhysicsWorld& world = engine::PhysicsWorld::Install(engine);
    EXPECT_EQ(&engine::PhysicsWorld::Install(engine), &world) << "installed once";
    // The colliders are adopted during Install, before any frame has run.
    EXPECT_EQ(world.ColliderCount(), 2u);
    engine.RunFrames(3);
    // Two records are the begin for each side; a second step with the contact would have added two
    // stays.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].Line(), "boat begin rock");
}

TEST(PhysicsContacts, SolidBodiesReportEachOtherButCollidersOfOneBodyDoNot) {
    PhysicsScene s;
    SceneObject& a = s.CreateRecorded("a");
    a.AddComponent<KinematicBody>();
    AddBox(a);
    SceneObject& a2 = s.CreateRecorded("a2", {{0.2f, 0, 0}}, &a);
    // The capsule is on a child of `a` and overlaps its box, but both belong to the same body, so
    // that pair must not appear below.
    AddCapsule(a2, 0.3f, 1.5f, CapsuleDirection::Z);
    SceneObject& b = s.CreateRecorded("b", {{0.9f, 0, 0}});
    b.AddComponent<KinematicBody>();
    AddBox(b);
    s.Steps(1);
    // Contacts are counted per pair of colliders, not per pair of bodies. `a` hears about `b`
    // twice, once for its own box and once for the capsule of its child.
    EXPECT_EQ(s.Lines(),
              (std::vector<std::string>{"a begin b", "b begin a", "a2 begin b", "a begin b", "b begin a2"}));
    for (const auto& r : s.journal)
        EXPECT_FALSE(r.isTrigger);
}

TEST(PhysicsContacts, LayerMatrixMasksPairsAndEndsContactsItNoLongerAllows) {
    PhysicsScene s;
    s.world.SetLayerCollision(3, 5, false);
    EXPECT_FALSE(s.world.GetLayerCollision(5, 3)) << "the matrix is symmetric";
    EXPECT_TRUE(s.world.GetLayerCollision(3, 4));
    SceneObject& boat = s.CreateRecorded("boat");
    boat.layer = 3;
    boat.AddComponent<KinematicBody>();
    AddSphere(boat, 1.0f);
    SceneObject& four = s.CreateRecorded("four", {{0.5f, 0, 0}});
    four.layer = 4;
    AddBox(four, glm::vec3(1.0f), true);
    SceneObject& five = s.CreateRecorded("five", {{-0.5f, 0, 0}});
    five.layer = 5;
    AddBox(five, glm::vec3(1.0f), true);

    s.Steps(1);
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"boat begin four", "four begin boat"}));
    s.journal.clear();
    s.world.SetLayerCollision(3, 4, false);
    // The arguments are swapped compared with the first call; because the matrix is symmetric,
    // this lifts the same ban.
    s.world.SetLayerCollision(5, 3, true);
    s.Steps(1);
    // A pair the matrix no longer allows gets an end on both sides, even though the shapes still
    // overlap. Here that end arrives ahead of the new begin with `five`.
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"boat end four", "four end boat", "boat begin five",
                                                   "five begin boat"}));

    testsupport::LogCapture log;
    // 32 is outside the matrix, so the call logs a warning.
    s.world.SetLayerCollision(3, 32, false);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SetLayerCollision"), 1);
    // An object with a layer outside the matrix meets nothing.
    s.journal.clear();
    // The layer is a plain field; the next step sees the new value and ends the contact with
    // `five`.
    boat.layer = 40;
    s.Steps(1);
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"boat end five", "five end boat"}));
}

namespace {

// Which side of the pair leaves: the trigger without a body, or the collider on the body's child.
enum class Target { Trigger, BodyCollider };

// One way for a collider to leave the world, with its reverse where there is one.
struct LifecycleCase {
    const char* name;
    std::function<void(SceneObject& object, Collider& collider)> leave;
    std::function<void(SceneObject& object, Collider& collider)> comeBack; // empty: gone for good
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it, a failing
// parameter would be shown as raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

// The parent case needs objects that have a parent: for the hull that is the boat, so its body
// goes inactive as well; for the trash it is the holder. A null `comeBack` becomes an empty
// function, which the test checks before calling.
const LifecycleCase LIFECYCLE_CASES[] = {
    {"DeactivateObject", [](SceneObject& o, Collider&) { o.SetActive(false); },
     [](SceneObject& o, Collider&) { o.SetActive(true); }},
    {"DeactivateParent", [](SceneObject& o, Collider&) { o.Parent()->SetActive(false); },
     [](SceneObject& o, Collider&) { o.Parent()->SetActive(true); }},
    {"DisableCollider", [](SceneObject&, Collider& c) { c.SetEnabled(false); },
     [](SceneObject&, Collider& c) { c.SetEnabled(true); }},
    {"DestroyObject", [](SceneObject& o, Collider&) { o.Destroy(); }, nullptr},
    {"DestroyCollider", [](SceneObject&, Collider& c) { c.Destroy(); }, nullptr},
};

class PhysicsLifecycle : public ::testing::TestWithParam<std::tuple<LifecycleCase, Target>> {};

} // namespace

TEST_P(PhysicsLifecycle, ColliderThatLeavesEndsSilentlyAndBeginsAgainOnReturn) {
    const auto& [c, target] = GetParam();
    PhysicsScene s;
    SceneObject& boat = s.CreateRecorded("boat");
    boat.AddComponent<KinematicBody>();
    SceneObject& hull = s.CreateRecorded("hull", {}, &boat);
    Collider& hullCollider = AddSphere(hull, 0.5f);
    // Exists only to give the trash a parent that can be deactivated. It has no recorder and so
    // adds nothing to the journal.
    SceneObject& holder = s.Create("holder");
    SceneObject& trash = s.CreateRecorded("trash", {}, &holder);
    Collider& trashCollider = AddBox(trash, glm::vec3(1.0f), true);
    s.Steps(2);
    // Three listeners, hull, boat and trash, each hear one begin and one stay over two steps.
    ASSERT_EQ(s.journal.size(), 6u) << "begin and stay for hull, boat and trash";

    SceneObject& object = target == Target::Trigger ? trash : hull;
    Collider& collider = target == Target::Trigger ? trashCollider : hullCollider;
    s.journal.clear();
    c.leave(object, collider);
    s.Steps(4);
    EXPECT_TRUE(s.journal.empty()) << "no end, no stay: " << s.Lines().size() << " events";
    // Inactive, disabled and destroyed colliders all drop out of the count, which leaves the
    // partner alone.
    EXPECT_EQ(s.world.ColliderCount(), 1u);
    // After a destroy, `object` or `collider` may refer to something that no longer exists, so
    // nothing below may use them.
    if (!c.comeBack) return;
    c.comeBack(object, collider);
    s.Steps(1);
    // A returning collider starts over with a begin, not a stay. The hull comes first even when it
    // was the one that left, so it keeps its place in the creation order.
    EXPECT_EQ(s.Lines(),
              (std::vector<std::string>{"hull begin trash", "boat begin trash", "trash begin hull"}));
}

// Five ways to leave times two sides give ten tests, with names such as "DeactivateObjectTrigger".
// The names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsLifecycle,
                         ::testing::Combine(::testing::ValuesIn(LIFECYCLE_CASES),
                                            ::testing::Values(Target::Trigger, Target::BodyCollider)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) == Target::Trigger ? "Trigger" : "BodyCollider");
                         });

TEST(PhysicsLifecycle, InactiveOrDisabledFromTheStartNeverReport) {
    PhysicsScene s;
    SceneObject& boat = s.CreateRecorded("boat");
    boat.AddComponent<KinematicBody>();
    AddSphere(boat, 2.0f);
    SceneObject& sleeping = s.CreateRecorded("sleeping");
    AddBox(sleeping, glm::vec3(1.0f), true);
    // Deactivated after the collider was added but before the first step, so no step has ever seen
    // it active.
    sleeping.SetActive(false);
    SceneObject& disabled = s.CreateRecorded("disabled");
    AddBox(disabled, glm::vec3(1.0f), true).SetEnabled(false);
    s.Steps(3);
    EXPECT_TRUE(s.journal.empty());
    EXPECT_EQ(s.world.ColliderCount(), 1u);
}

namespace {

// Something a handler does to the other side while the contact is still being delivered.
struct CallbackCase {
    const char* name;
    std::function<void(const Contact&)> act;
    bool objectGone; // the object is removed at the end of the frame
};

void PrintTo(const CallbackCase& c, std::ostream* os) {
    *os << c.name;
}

const CallbackCase CALLBACK_CASES[] = {
    {"DestroyOtherObject", [](const Contact& c) { c.otherObject->Destroy(); }, true},
    {"DeactivateOtherObject", [](const Contact& c) { c.otherObject->SetActive(false); }, false},
    {"DisableOtherCollider", [](const Contact& c) { c.otherCollider->SetEnabled(false); }, false},
    {"DestroyOtherCollider", [](const Contact& c) { c.otherCollider->Destroy(); }, false},
};

class PhysicsContactCallbacks : public ::testing::TestWithParam<CallbackCase> {};

} // namespace

TEST_P(PhysicsContactCallbacks, RemovingTheOtherInsideBeginIsSafeAndSilent) {
    const CallbackCase& c = GetParam();
    PhysicsScene s;
    SceneObject& boat = s.CreateRecorded("boat");
    auto& body = boat.AddComponent<KinematicBody>();
    // Acts only on objects tagged "Trash", so the rock, created between the two, shows that later
    // pairs are still delivered.
    boat.AddComponent<OnBegin>("Trash", c.act);
    AddSphere(boat, 1.0f);
    auto addTrigger = [&](const char* name, const char* tag, glm::vec3 at) {
        SceneObject& o = s.CreateRecorded(name, {at});
        o.tag = tag;
        AddSphere(o, 0.3f, true);
    };
    addTrigger("trash1", "Trash", {0.2f, 0, 0});
    addTrigger("rock", "Obstacle", {0, 0.2f, 0});
    addTrigger("trash2", "Trash", {0, 0, 0.2f});

    s.Steps(1);
    // The boat hears first and its handler removes the trash, so the trash's own begin is dropped.
    // The rock is untouched and hears as usual.
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"boat begin trash1", "boat begin rock", "rock begin boat",
                                                   "boat begin trash2"}));
    s.journal.clear();
    s.Steps(3);
    // One stay with the rock in each of three steps. The removed trash gives the boat neither
    // stays nor ends.
    EXPECT_EQ(s.For("boat").size(), 3u) << "stays with the rock only";
    EXPECT_TRUE(s.For("trash1").empty());
    EXPECT_TRUE(s.For("trash2").empty());
    // Only a destroyed object disappears from the scene; Find still returns one that is merely
    // inactive or has lost its collider.
    EXPECT_EQ(s.Scene().Find("trash1") == nullptr, c.objectGone);

    s.journal.clear();
    // Moves the boat out of reach in one go. The rock pair ends, while the removed trash must not
    // produce a late end.
    body.SetPosition({0, 0, 10});
    s.Steps(1);
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"boat end rock", "rock end boat"}));
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsContactCallbacks, ::testing::ValuesIn(CALLBACK_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PhysicsContactCallbacks, ColliderDestroyingItselfStillLetsItsPartnerHear) {
    PhysicsScene s;
    SceneObject& trash = s.CreateRecorded("trash");
    // "Untagged" is the tag of an object that was given none, here the boat. The trash is older
    // and hears first, so it is already being destroyed when the boat's turn comes.
    trash.AddComponent<OnBegin>("Untagged", [&trash](const Contact&) { trash.Destroy(); });
    AddSphere(trash, 0.3f, true);
    SceneObject& boat = s.CreateRecorded("boat");
    boat.AddComponent<KinematicBody>();
    AddSphere(boat, 0.5f);
    s.Steps(3);
    // Destroying the receiver does not cancel its partner's begin, unlike removing the other side.
    // No stay or end follows in the remaining steps.
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"trash begin boat", "boat begin trash"}));
    EXPECT_EQ(s.Scene().Find("trash"), nullptr);
}

TEST(PhysicsContactCallbacks, ThrowingHandlerIsLoggedAndDisabledWhileOthersStillHear) {
    testsupport::LogCapture log;
    PhysicsScene s;
    SceneObject& boat = s.Create("boat");
    // Added before the recorder on the same object, so the exception comes first and the recorder
    // shows that delivery goes on.
    auto& thrower = boat.AddComponent<ThrowsOnBegin>();
    boat.AddComponent<physicstest::ContactRecorder>(s.journal);
    boat.AddComponent<KinematicBody>();
    AddSphere(boat, 0.5f);
    SceneObject& rock = s.CreateRecorded("rock");
    AddBox(rock, glm::vec3(1.0f), true);
    s.Steps(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "failed in OnContactBegin: bad contact"), 1) << log.Dump();
    EXPECT_FALSE(thrower.IsEnabled());
    // The exception disabled the component, so the stays of the next two steps do not reach it.
    EXPECT_EQ(thrower.stays, 0);
    // One begin and two stays on each side: the failure of one component costs no other listener
    // an event.
    EXPECT_EQ(s.For("boat").size(), 3u);
    EXPECT_EQ(s.For("rock").size(), 3u);
}

namespace {

// Triggers t0..t4 all overlapping one body; created in `order`, the body before or after them. With
// `scatter`, unrelated allocations are interleaved so the objects land elsewhere in memory.
std::vector<std::string> RunOrder(const std::vector<int>& order, bool bodyFirst, bool scatter) {
    PhysicsScene s;
    // Keeps the extra strings alive until the function returns, so their memory cannot be reused
    // for the objects created in between.
    std::vector<std::unique_ptr<std::string>> noise;
    auto makeBoat = [&] {
        SceneObject& boat = s.CreateRecorded("boat");
        boat.AddComponent<KinematicBody>();
        AddSphere(boat, 2.0f);
    };
    if (bodyFirst) makeBoat();
    for (int i : order) {
        if (scatter)
            for (int k = 0; k <= i; ++k) {
                // At 200 characters or more the text does not fit inside the string object and
                // needs a heap block of its own. The number of rounds grows with the trigger's
                // number: one for t0, five for t4.
                noise.push_back(std::make_unique<std::string>(static_cast<std::size_t>(200 + 37 * k), 'x'));
                s.Create("filler").Destroy();
            }
        // Spaced 0.1 apart, so even t4 at 0.4 lies well inside the boat's radius of 2 and all five
        // contacts begin in the same step.
        SceneObject& t = s.CreateRecorded("t" + std::to_string(i), {{0.1f * static_cast<float>(i), 0, 0}});
        AddBox(t, glm::vec3(0.5f), true);
    }
    if (!bodyFirst) makeBoat();
    s.Steps(1);
    return s.Lines();
}

} // namespace

TEST(PhysicsOrder, DeliveryFollowsCreationOrderNotMemory) {
    for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3, 4}, std::vector<int>{3, 0, 4, 1, 2},
                                          std::vector<int>{4, 3, 2, 1, 0}}) {
        for (const bool bodyFirst : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "order starting " << order[0] << ", body first " << bodyFirst);
            std::vector<std::string> expected;
            // Pairs follow the creation order of the triggers, and within a pair the older side
            // hears first. For {3, 0, 4, 1, 2} with the body first, the list starts "boat begin
            // t3", "t3 begin boat", "boat begin t0".
            for (int i : order) {
                const std::string t = "t" + std::to_string(i);
                if (bodyFirst) {
                    expected.push_back("boat begin " + t);
                    expected.push_back(t + " begin boat");
                } else {
                    expected.push_back(t + " begin boat");
                    expected.push_back("boat begin " + t);
                }
            }
            const auto plain = RunOrder(order, bodyFirst, false);
            EXPECT_EQ(plain, expected);
            // Repeats the run with a different memory layout; a delivery order based on addresses
            // could differ here.
            EXPECT_EQ(RunOrder(order, bodyFirst, true), plain);
        }
    }
}

TEST(PhysicsBroadPhase, OnlyCollidersThatMovedOrChangedAreRecomputed) {
    PhysicsScene s;
    std::vector<engine::BoxCollider*> statics;
    for (int i = 0; i < 40; ++i)
        statics.push_back(&AddBox(s.Create("s", {{0, 0, 2.0f * static_cast<float>(i)}})));
    // The spinner has no collider itself; its child's sphere is what moves when it turns.
    SceneObject& spinner = s.Create("spinner", {{5, 0, 0}});
    AddSphere(s.Create("arm", {{1, 0, 0}}, &spinner), 0.2f);
    for (int m = 0; m < 2; ++m) {
        SceneObject& boat = s.Create("boat");
        boat.AddComponent<KinematicBody>();
        AddCapsule(boat, 0.3f, 1.0f, CapsuleDirection::Z);
        boat.AddComponent<PathMover>([m](int k) { return glm::vec3(static_cast<float>(m), 0, 0.37f * k); });
    }
    // The first step has to compute everything. After the second, the statistics show the steady
    // state, in which only the two boats move.
    s.Steps(2);
    // 40 static boxes, the arm and the two boats.
    EXPECT_EQ(s.world.LastStepStats().colliders, 43u);
    EXPECT_EQ(s.world.LastStepStats().moved, 2u);
    // The field is written directly, without a setter, so the world must notice the change by
    // itself at the next step.
    statics[7]->size = glm::vec3(2.0f);
    s.Steps(1);
    EXPECT_EQ(s.world.LastStepStats().moved, 3u) << "an edited shape counts as moved";
    spinner.transform.SetLocalRotation(engine::math::Euler(0, 30, 0));
    s.Steps(1);
    EXPECT_EQ(s.world.LastStepStats().moved, 3u) << "a child moves with its turning parent";
    // Nothing but the boats has changed since the last step, so the edited box and the turned arm
    // are not counted again.
    s.Steps(1);
    EXPECT_EQ(s.world.LastStepStats().moved, 2u);
}

// Colliders far down a chain (deeper than the poses a collider keeps) are recomputed when something above
// them moves, and only then; a collider moved under a body joins that body.
TEST(PhysicsBroadPhase, DeepChainsAreRecomputedOnlyWhenTheyMove) {
    PhysicsScene s;
    SceneObject* top = &s.Create("top", {{0, 0, 10}});
    SceneObject* link = top;
    // Eight links of 0.5 put the last one 4 units beyond the top: at z = 14 now, and at z = 4 once
    // the top moves to 0.
    for (int depth = 0; depth < 8; ++depth)
        link = &s.Create("link", {{0, 0, 0.5f}}, link);
    AddBox(*link);
    SceneObject& boat = s.Create("boat", {{0, 0, -20}});
    boat.AddComponent<KinematicBody>();
    AddSphere(boat, 0.5f);
    s.Steps(2);
    EXPECT_EQ(s.world.LastStepStats().moved, 0u);
    glm::vec3 position = top->transform.LocalPosition();
    position.z = 0.0f;
    top->transform.SetLocalPosition(position);
    s.Steps(1);
    // The chain has nine objects but one collider, so moving the top counts once.
    EXPECT_EQ(s.world.LastStepStats().moved, 1u);
    s.Steps(1);
    EXPECT_EQ(s.world.LastStepStats().moved, 0u);
    // The deep box now sits 4 units past the top; the boat drives onto it.
    boat.transform.SetLocalPosition({0, 0, 4.5f});
    // The box reaches from z = 3.5 to 4.5, so a sphere of radius 0.5 centred at 4.5 overlaps it.
    s.Steps(1);
    EXPECT_EQ(s.world.LastStepStats().touching, 1u);
    // Reparented under the boat, the box belongs to its body: the pair no longer counts.
    link->SetParent(&boat, true);
    s.Steps(1);
    // The pair is dropped because both colliders now share a body, not because they were moved
    // apart.
    EXPECT_EQ(s.world.LastStepStats().touching, 0u);
}

namespace {

// A crowd of mixed shapes, some on bodies that wander; every contact of every object, with its step.
std::vector<std::string> RunCrowd(engine::BroadPhase mode) {
    PhysicsScene s;
    s.world.SetBroadPhase(mode);
    s.world.SetLayerCollision(1, 2, false);
    // The fixed seed gives both modes the same crowd. An added, removed or reordered draw changes
    // every shape after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto addShape = [&](SceneObject& o) {
        // The first draw picks the shape: 40 percent boxes, 30 percent spheres and 30 percent
        // capsules. The second decides whether it is a trigger.
        const float pick = unit(rng);
        const bool trigger = unit(rng) < 0.5f;
        if (pick < 0.4f)
            AddBox(o, {0.3f + unit(rng), 0.3f + unit(rng), 0.3f + 2.0f * unit(rng)}, trigger);
        else if (pick < 0.7f)
            AddSphere(o, 0.2f + 0.6f * unit(rng), trigger);
        else
            AddCapsule(o, 0.2f + 0.3f * unit(rng), 1.0f + 2.0f * unit(rng),
                       static_cast<CapsuleDirection>(static_cast<int>(unit(rng) * 2.99f)), trigger);
    };
    for (int i = 0; i < 150; ++i) {
        physicstest::Pose pose{{8.0f * unit(rng), 2.0f * unit(rng), 40.0f * unit(rng)},
                               {360.0f * unit(rng), 360.0f * unit(rng), 360.0f * unit(rng)},
                               glm::vec3(0.5f + unit(rng))};
        SceneObject& o = s.CreateRecorded("s" + std::to_string(i), pose);
        // The draw is below 1, so after the cast the layer is 0, 1 or 2, and 3 cannot occur.
        // Layers 1 and 2 may not meet, which brings the mask into the comparison.
        o.layer = static_cast<int>(unit(rng) * 2.99f);
        addShape(o);
    }
    for (int m = 0; m < 12; ++m) {
        SceneObject& boat = s.CreateRecorded("m" + std::to_string(m));
        boat.layer = m % 3;
        boat.AddComponent<KinematicBody>();
        // The shape sits on a child, raised by 0.3 and turned by 20 degrees more for each boat, so
        // body and collider are separate objects and both record.
        SceneObject& part =
            s.CreateRecorded("m" + std::to_string(m) + "part", {{0, 0.3f, 0}, {0, 20.0f * m, 0}}, &boat);
        addShape(part);
        const float phase = unit(rng) * 6.28f;
        const float lane = 8.0f * unit(rng);
        // Captured by value, because the path runs long after this loop iteration has ended. Along
        // z the boats swing between 1 and 39, within the 40 units over which the static shapes are
        // spread.
        boat.AddComponent<PathMover>([phase, lane](int k) {
            const float t = 0.02f * static_cast<float>(k);
            return glm::vec3(lane + 2.0f * std::sin(3.0f * t + phase), 1.0f,
                             20.0f + 19.0f * std::sin(0.7f * t + phase));
        });
    }
    s.Steps(150);
    std::vector<std::string> lines;
    // With the step in front of each line, a contact found one step early or late counts as a
    // difference.
    for (const auto& r : s.journal)
        lines.push_back(std::to_string(r.step) + " " + r.Line());
    return lines;
}

} // namespace

TEST(PhysicsBroadPhase, SweepFindsExactlyWhatTestingAllPairsFinds) {
    const auto swept = RunCrowd(engine::BroadPhase::SweepAndPrune);
    const auto all = RunCrowd(engine::BroadPhase::AllPairs);
    // Makes sure the comparison has something to compare: more than 40 begin records, and below
    // more than 40 end records. Two empty journals would be equal as well.
    EXPECT_GT(std::count_if(swept.begin(), swept.end(),
                            [](const std::string& l) { return l.find(" begin ") != std::string::npos; }),
              40);
    EXPECT_GT(std::count_if(swept.begin(), swept.end(),
                            [](const std::string& l) { return l.find(" end ") != std::string::npos; }),
              40);
    // Compares whole lists, so the sweep has to match in steps and delivery order too, not just in
    // the set of contacts.
    EXPECT_EQ(swept, all);
}
