/*
 * Builds tweens on a Transform, steps the engine by fixed amounts and compares the resulting pose
 * with values worked out by hand. The tests share one subject per fixture, so a second tween in
 * the same test starts from the pose the first one left. Most of them use linear easing, which
 * makes the share of the duration elapsed equal to the share of the way travelled; the punch and
 * shake tests check bounds and settling instead. Rotations are mostly compared by the angle
 * between them, since quaternions of opposite sign stand for the same rotation.
 */
#include "TweenFixture.h"

#include <cmath>

namespace eng::test {
namespace {

class TransformTweens : public TweenFixture {
protected:
    TransformTweens() : go(GameObject::Create("subject")), tr(go->GetTransform()) {}
    // Declared before `tr`, because members are initialised in declaration order and `tr` is taken
    // from this object.
    GameObject* go;
    Transform& tr;
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Angle in degrees between two rotations (through atan2, precise near zero).
double AngleBetween(Quat a, Quat b) {
    Quat r = a.Inverse() * b;
    // The vector part of the relative rotation has length sin(half angle) and w is cos(half
    // angle). A 90 degree turn gives about 0.707 for both, atan2 returns 45 degrees, and doubling
    // restores 90.
    double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    // Taking |w| treats r and -r as one rotation and keeps the result within 0 to 180, so a turn
    // of 270 degrees reads as 90.
    return 2 * std::atan2(v, std::fabs(double(r.w))) * 180 / std::acos(-1.0);
}

TEST_F(TransformTweens, MoveWorldLocalAndOneAxis) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    tr.SetParent(&parent->GetTransform(), false);
    // In world space this is (12, 2, 0): the parent's scale doubles it, then its position adds 10
    // to x.
    tr.SetLocalPosition({1, 1, 0});
    Tweens::Move(tr, {0, 0, 0}, 1).SetEase(Ease::Linear);
    Step(1);
    ExpectNear(tr.Position(), {0, 0, 0});
    // World x 0 seen from the parent is (0 - 10) / 2 = -5.
    ExpectNear(tr.LocalPosition(), {-5, 0, 0});

    Tweens::LocalMove(tr, {1, 2, 3}, 1).SetEase(Ease::Linear);
    Step(1);
    EXPECT_EQ(tr.LocalPosition(), (Vec3{1, 2, 3}));
    // Two tweens now drive the same transform at once, and each must leave the other's axis alone.
    // Halfway, local y is between 2 and 4, and world x is between 12 (10 + 2 * 1) and 20.
    Tweens::LocalMoveY(tr, 4, 1).SetEase(Ease::Linear);
    Tweens::MoveX(tr, 20, 1).SetEase(Ease::Linear); // world x 20 = local x 5 under the parent
    Step(0.5);
    EXPECT_FLOAT_EQ(tr.LocalPosition().y, 3);
    EXPECT_FLOAT_EQ(tr.Position().x, 16);
    Step(0.5);
    ExpectNear(tr.LocalPosition(), {5, 4, 3});
}

TEST_F(TransformTweens, ScaleUniformAndPerAxis) {
    Tweens::Scale(tr, 3, 1).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_EQ(tr.LocalScale(), (Vec3{2, 2, 2}));
    Step(0.5);
    // Starts from the uniform 3 reached above, so x and z still being 3 afterwards shows that only
    // y was written.
    Tweens::ScaleY(tr, 1, 1).SetEase(Ease::Linear);
    Step(1);
    EXPECT_EQ(tr.LocalScale(), (Vec3{3, 1, 3}));
}

TEST_F(TransformTweens, EulerShortestGoesTheShortWayRound) {
    tr.SetLocalEulerAngles({0, 0, 350});
    // From 350 to 10 the short way is 20 degrees, so halfway is 360, the same as 0. Plain
    // interpolation of the numbers would be at 180 instead.
    Tweens::LocalRotate(tr, {0, 0, 10}, 1).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_LT(AngleBetween(tr.LocalRotation(), Quat::Identity()), 0.01f) << "through 0, not through 180";
    Step(0.5);
    EXPECT_LT(AngleBetween(tr.LocalRotation(), Quat::Euler({0, 0, 10})), 0.01f);
}

TEST_F(TransformTweens, EulerFullAppliesTheWholeDifference) {
    std::vector<double> angles;
    // Each of the eight steps adds 720 / 8 = 90 degrees. The callback sees the value already
    // written in its step, which is why the first sample is 90 and not 0.
    Tweens::LocalRotate(tr, {0, 0, 720}, 1, RotateMode::Full).SetEase(Ease::Linear).OnUpdate([&] {
        angles.push_back(AngleBetween(tr.LocalRotation(), Quat::Identity()));
    });
    Steps(8, 0.125);
    // Two full turns: 90, 180, 270 (= 90 away), 0, and again.
    const float expected[] = {90, 180, 90, 0, 90, 180, 90, 0};
    ASSERT_EQ(angles.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(angles[i], expected[i], 0.05f) << "step " << i;
}

TEST_F(TransformTweens, AddAboutAxisTurnsAboutTheStartRotationsOwnAxes) {
    tr.SetLocalRotation(Quat::AngleAxis(90, {1, 0, 0}));
    Tweens::LocalRotate(tr, {0, 0, 180}, 1, RotateMode::AddAboutAxis).SetEase(Ease::Linear);
    Step(0.5);
    // Half of the 180 degree turn multiplies the start rotation from the right, which turns about
    // the subject's own axes. The reverse order would turn about the parent's axes and give
    // another result.
    Quat expected = Quat::AngleAxis(90, {1, 0, 0}) * Quat::AngleAxis(90, {0, 0, 1});
    EXPECT_LT(AngleBetween(tr.LocalRotation(), expected), 0.01f);
}

TEST_F(TransformTweens, QuaternionRotationSlerps) {
    Quat end = Quat::AngleAxis(120, {0, 1, 0});
    Tweens::RotateQuaternion(tr, end, 1).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_LT(AngleBetween(tr.Rotation(), Quat::AngleAxis(60, {0, 1, 0})), 0.01f);
    Step(0.5);
    // Compared exactly: the last step must land on the given quaternion itself, not on a slerp
    // result close to it.
    EXPECT_EQ(tr.Rotation(), end);
}

TEST_F(TransformTweens, PathPassesThroughItsPointsAndEndsOnTheLast) {
    tr.SetPosition({0, 0, 0});
    std::vector<Vec3> visited;
    Tweens::Path(tr, {{1, 1, 0}, {2, 0, 0}}, 1).SetEase(Ease::Linear).OnUpdate([&] {
        visited.push_back(tr.Position());
    });
    Steps(100, 0.01);
    ASSERT_EQ(visited.size(), 100u);
    EXPECT_EQ(visited.back(), (Vec3{2, 0, 0}));
    float closest = 1e9f;
    // The middle point need not coincide with a sample, so the nearest visited position is
    // measured against a tolerance.
    for (Vec3 p : visited)
        closest = std::min(closest, Vec3::Distance(p, {1, 1, 0}));
    EXPECT_LT(closest, 0.03f) << "goes through the middle point";
    ExpectNear(visited[49], {1, 1, 0}, 0.05f); // symmetric path: halfway along is the middle point
    // The path is at least 2 * sqrt(2), about 2.83, long, so even speed means roughly 0.03 per
    // step. The 0.05 limit leaves room for the curve but catches a jump.
    for (size_t i = 1; i < visited.size(); ++i)
        EXPECT_LT(Vec3::Distance(visited[i], visited[i - 1]), 0.05f) << "even speed, no jumps";
}

TEST_F(TransformTweens, PunchSwingsTowardThePunchAndSettlesAtTheStart) {
    tr.SetLocalScale({1, 1, 1});
    float maxX = 1, minX = 1;
    Tweens::PunchScale(tr, {0.5f, 0, 0}, 1, 4, 0.5f).OnUpdate([&] {
        maxX = std::max(maxX, tr.LocalScale().x);
        minX = std::min(minX, tr.LocalScale().x);
    });
    Step(0.1);
    EXPECT_GT(tr.LocalScale().x, 1) << "first toward the punch";
    Steps(9, 0.1);
    EXPECT_EQ(tr.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_GT(maxX, 1.3f);
    // The start scale plus the whole punch is 1 + 0.5 = 1.5; no swing may exceed it.
    EXPECT_LE(maxX, 1.5f);
    EXPECT_LT(minX, 1);
    // Swings past the start reach at most half the punch, so the floor is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_GT(minX, 0.75f) << "elasticity 0.5 halves the swings past the start";
}

TEST_F(TransformTweens, ShakeStaysWithinStrengthAndEndsAtTheStart) {
    tr.SetLocalPosition({5, 5, 0});
    float maxOffset = 0;
    int sideChanges = 0;
    float lastSide = 0;
    Tweens::ShakePosition(tr, 1, Vec3{2, 1, 0}, 10, 0).OnUpdate([&] {
        Vec3 off = tr.LocalPosition() - Vec3{5, 5, 0};
        maxOffset = std::max(maxOffset, std::fabs(off.x));
        // The small excess over the strength absorbs rounding from adding the offset to 5 and
        // subtracting it again.
        EXPECT_LE(std::fabs(off.y), 1.0001f);
        EXPECT_EQ(off.z, 0);
        // Zero offsets are neither counted nor remembered, so resting at the start between two
        // swings does not hide or invent a change of side.
        if (off.x != 0 && (off.x > 0) != (lastSide > 0) && lastSide != 0) ++sideChanges;
        if (off.x != 0) lastSide = off.x;
    });
    Steps(10, 0.1);
    EXPECT_EQ(tr.LocalPosition(), (Vec3{5, 5, 0}));
    EXPECT_GT(maxOffset, 1);
    EXPECT_LE(maxOffset, 2.0001f);
    // The last of the ten steps is back at the start, leaving at most nine offsets and eight
    // changes between them.
    EXPECT_GE(sideChanges, 7) << "randomness 0 alternates sides";
}

TEST_F(TransformTweens, TransformTweensTargetTheirGameObject) {
    Tweens::Move(tr, {1, 0, 0}, 1);
    Tweens::Scale(tr, 2, 1);
    GameObject* other = GameObject::Create("other");
    TweenHandle kept = Tweens::Scale(other->GetTransform(), 2, 1);
    // No target was set by hand here: the count of 2 shows that the transform builders register
    // the game object, not the transform, as target.
    EXPECT_EQ(tweens->KillByTarget(go), 2);
    EXPECT_TRUE(kept.IsActive());
}

} // namespace
} // namespace eng::test
