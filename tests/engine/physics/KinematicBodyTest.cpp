/*
 * Checks when a requested body move reaches the transform. On an active body, MovePosition and
 * MoveRotation leave a pending move that the physics step applies before it looks for contacts,
 * while SetPosition acts at once and discards it. A body that leaves the world or is already
 * inactive has no later step to wait for, so its move lands immediately.
 */
#include "tests/engine/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

using engine::Component;
using engine::KinematicBody;
using engine::SceneObject;
using physicstest::AddBox;
using physicstest::AddSphere;
using physicstest::PhysicsScene;

namespace {

// Moves the body once, in the first physics step, and notes what it sees right after asking.
class MoveOnce : public Component {
public:
    // Looked up once, so the test adds KinematicBody before this component.
    void OnCreate() override { body = Object().GetComponent<KinematicBody>(); }
    void OnPhysicsStep() override {
        if (done) return;
        done = true;
        body->MovePosition({0, 0, 3});
        body->MoveRotation(engine::math::Euler(0, 90, 0));
        transformAfterAsking = GetTransform().Position();
        bodyAfterAsking = body->Position();
        bodyRotationAfterAsking = body->Rotation();
    }
    KinematicBody* body = nullptr;
    bool done = false;
    // Starts at -1 so that the expected (0, 0, 0) can only come from OnPhysicsStep having run.
    glm::vec3 transformAfterAsking{-1.0f};
    glm::vec3 bodyAfterAsking{-1.0f};
    glm::quat bodyRotationAfterAsking{1, 0, 0, 0};
};

} // namespace

TEST(PhysicsBody, MovesLandAtTheEndOfTheStepBeforeContactsAreFound) {
    PhysicsScene s;
    SceneObject& boat = s.CreateRecorded("boat");
    boat.AddComponent<KinematicBody>();
    // Long across x; only the quarter turn lets it reach the post beside its new place.
    AddBox(boat, {4.0f, 0.2f, 0.2f});
    auto& mover = boat.AddComponent<MoveOnce>();
    // After the quarter turn the box spans z = 1 to 5 around its new place at 3 and reaches the
    // sphere, whose near side is at 4.3. Unturned it would end at z = 3.1 and touch nothing.
    SceneObject& post = s.CreateRecorded("post", {{0, 0, 4.5f}});
    AddSphere(post, 0.2f, true);

    s.Steps(1);
    EXPECT_EQ(mover.transformAfterAsking, glm::vec3(0.0f)) << "the transform waits for the end of the step";
    EXPECT_EQ(mover.bodyAfterAsking, glm::vec3(0, 0, 3)) << "the body reports where it is going";
    EXPECT_LT(engine::math::Angle(mover.bodyRotationAfterAsking, engine::math::Euler(0, 90, 0)), 1e-3f);
    EXPECT_NEAR(glm::length(boat.transform.Position() - glm::vec3(0, 0, 3)), 0.0f, 1e-5f);
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"boat begin post", "post begin boat"}))
        << "contacts of the step use the moved pose";
}

TEST(PhysicsBody, TeleportDropsPendingMoveAndInactiveBodiesMoveAtOnce) {
    PhysicsScene s;
    SceneObject& boat = s.Create("boat");
    auto& body = boat.AddComponent<KinematicBody>();
    body.MovePosition({1, 0, 0});
    EXPECT_TRUE(body.HasPendingMove());
    body.SetPosition({2, 0, 0});
    EXPECT_EQ(boat.transform.Position(), glm::vec3(2, 0, 0));
    s.Steps(1);
    EXPECT_EQ(boat.transform.Position(), glm::vec3(2, 0, 0)) << "the teleport won over the earlier move";

    body.MovePosition({5, 0, 0});
    boat.SetActive(false);
    EXPECT_EQ(boat.transform.Position(), glm::vec3(5, 0, 0)) << "leaving the world applies the pending move";
    body.MovePosition({6, 0, 0});
    EXPECT_FALSE(body.HasPendingMove());
    EXPECT_EQ(boat.transform.Position(), glm::vec3(6, 0, 0)) << "nothing would apply it later";
}
