// Transforms: world poses through parents, re-parenting, sibling order, paths.

#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/scene.h"

namespace kx {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, WorldPoseComposesThroughParents) {
  Scene scene;
  Transform& wall = scene.CreateObject("Wall").transform();
  wall.localPosition = {1, 2, 0};
  wall.localRotation = 90;
  wall.localScale = {2, 2, 1};
  Transform& star = scene.CreateObject("Star", &wall).transform();
  star.localPosition = {1, 0, 0};
  star.localRotation = 30;

  ExpectNear(star.position(), {1, 4, 0});  // (1,0) scaled by 2, turned a quarter, moved
  EXPECT_NEAR(star.rotation(), 120, 1e-4f);
  ExpectNear(star.lossyScale(), {2, 2, 1});
  ExpectNear(star.InverseTransformPoint(star.TransformPoint({0.5f, -1, 0})), {0.5f, -1, 0});
  EXPECT_NEAR(star.up().x, -std::sin(120 * kDegToRad), 1e-5f);

  star.SetPosition({3, 3, 0});
  star.SetRotation(0);
  ExpectNear(star.position(), {3, 3, 0});
  EXPECT_NEAR(star.localRotation, -90, 1e-4f);
}

// World values are cached; every way game code changes a chain must show in the next read,
// bit for bit what composing the chain afresh gives.
TEST(Transform, CachedWorldValuesFollowEveryWriteAnywhereUpTheChain) {
  Scene scene;
  Transform& level = scene.CreateObject("Level").transform();
  Transform& wall = scene.CreateObject("Wall", &level).transform();
  Transform& star = scene.CreateObject("Star", &wall).transform();
  Transform& other = scene.CreateObject("Other").transform();
  star.localPosition = {1, 0, 0};
  other.localPosition = {0, 5, 0};
  std::function<Affine2(const Transform&)> fresh = [&](const Transform& t) {
    const Affine2 local = Affine2::Compose(t.localPosition, t.localRotation, t.localScale);
    return t.parent() ? fresh(*t.parent()) * local : local;
  };
  auto expectFresh = [&](const char* step) {
    SCOPED_TRACE(step);
    const Affine2 m = fresh(star);
    EXPECT_EQ(star.position(), m.t);
    EXPECT_EQ(star.localToWorld().a, m.a);
    EXPECT_EQ(star.localToWorld().c, m.c);
    float sum = 0;
    for (const Transform* p = &star; p; p = p->parent()) sum = p->localRotation + sum;
    EXPECT_NEAR(star.rotation(), sum, 1e-4f);
  };
  expectFresh("first read");
  level.localRotation = 30;
  expectFresh("the root turned");
  wall.localPosition.x = 2;
  expectFresh("a member of the middle one's position");
  wall.localScale = {2, 1, 1};
  expectFresh("the middle one scaled");
  star.localPosition.y += 0.5f;
  expectFresh("its own position");
  EXPECT_EQ(star.lossyScale(), Vec3(2, 1, 1));
  wall.SetParent(&other, false);
  expectFresh("the middle one re-parented");
  other.localRotation = -90;
  expectFresh("the new root turned");
  star.SetRotation(10);
  expectFresh("its world rotation set");
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  Scene scene;
  Transform& a = scene.CreateObject("A").transform();
  a.localPosition = {5, 0, 0};
  a.localRotation = 45;
  a.localScale = {2, 2, 1};
  Transform& ball = scene.CreateObject("Ball").transform();
  ball.localPosition = {1, 1, 0};

  ball.SetParent(&a);
  ExpectNear(ball.position(), {1, 1, 0});
  EXPECT_NEAR(ball.rotation(), 0, 1e-4f);
  ExpectNear(ball.lossyScale(), {1, 1, 1});

  ball.SetParent(nullptr, false);
  EXPECT_EQ(ball.parent(), nullptr);
  EXPECT_EQ(scene.rootTransforms().back(), &ball);
  EXPECT_NEAR(ball.localScale.x, 0.5f, 1e-5f);  // the local values were kept

  a.SetParent(&ball);
  ball.SetParent(&a);  // into its own subtree: refused
  EXPECT_EQ(ball.parent(), nullptr);
  EXPECT_EQ(a.parent(), &ball);
}

TEST(Transform, ChildrenKeepTheirOrderAndPathsFindThem) {
  Scene scene;
  GameObject& level = scene.CreateObject("Level_01");
  Transform& root = level.transform();
  for (const char* name : {"Wall", "Ball", "Goal"}) scene.CreateObject(name, &root);
  scene.CreateObject("Star", root.Find("Wall"));

  Transform& goal = *root.Find("Goal");
  goal.SetSiblingIndex(0);
  ASSERT_EQ(root.childCount(), 3u);
  EXPECT_EQ(root.GetChild(0).gameObject().name(), "Goal");
  EXPECT_EQ(root.GetChild(1).gameObject().name(), "Wall");
  EXPECT_EQ(goal.GetSiblingIndex(), 0u);
  goal.SetAsLastSibling();
  EXPECT_EQ(goal.GetSiblingIndex(), 2u);

  GameObject* star = scene.Find("Level_01/Wall/Star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(Scene::PathOf(*star), "Level_01/Wall/Star");
  EXPECT_EQ(scene.Find("Level_01"), &level);
  EXPECT_EQ(scene.Find("Level_01/Ball/Star"), nullptr);
  EXPECT_EQ(scene.Find("Level_02"), nullptr);

  scene.Destroy(root.Find("Wall")->gameObject());
  EXPECT_EQ(scene.Find("Level_01/Wall/Star"), nullptr);
  EXPECT_EQ(root.childCount(), 2u);
}

}  // namespace
}  // namespace kx
