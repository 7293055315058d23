// Contact and trigger callbacks: counted per collider pair, dispatched after the step in a
// fixed order, safe against destruction and world changes made by the callbacks themselves.

#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/physics/physics_material.h"
#include "engine/resources/resources.h"
#include "tests/engine/physics/physics_test_util.h"
#include "tests/support/temp_dir.h"

namespace kx::test {
namespace {

TEST_F(PhysicsTest, LandingGivesOneContactBeginOnEachSideWithTheNormalTowardsTheReceiver) {
  Floor();
  Record(*scene.Find("Floor"));
  GameObject& ball = Make("Ball", {0, 1});
  Body(ball);
  Circle(ball, 0.25f);
  auto& ballRecorder = Record(ball);
  Steps(100);  // falls, lands, bounces a little, rests
  EXPECT_EQ(Count("Ball begin Floor"), 1);
  EXPECT_EQ(Count("Floor begin Ball"), 1);
  ASSERT_EQ(ballRecorder.contacts.size(), 1u);
  const Contact2D& c = ballRecorder.contacts[0];
  EXPECT_NEAR(c.normal.y, 1, 1e-4);  // from the floor towards the ball
  EXPECT_EQ(c.pointCount, 1);
  EXPECT_NEAR(c.points[0].y, 0, 0.05);
  EXPECT_GT(c.relativeVelocity.y, 3.0f);  // the floor comes up at the falling ball
  EXPECT_EQ(c.otherRigidbody, nullptr);   // a collider without a body
}

TEST_F(PhysicsTest, ContactsAreCountedPerColliderPairNotPerFixture) {
  // A concave outline becomes several fixtures; a ball in its notch touches two of them but
  // hears of one contact.
  GameObject& cup = Make("Cup", {0, 0});
  auto& poly = cup.AddComponent<PolygonCollider2D>();
  poly.SetPoints({{-2, 0}, {0, -1}, {2, 0}, {2, -2}, {-2, -2}});
  ASSERT_GT(poly.Shapes().size(), 1u);
  GameObject& ball = Make("Ball", {0, 1});
  Body(ball);
  Circle(ball, 0.3f);
  Record(ball);
  Steps(150);
  EXPECT_EQ(Count("Ball begin Cup"), 1);
  EXPECT_EQ(world.touchingPairCount(), 1);
}

TEST_F(PhysicsTest, TriggerReportsEnterStayEveryStepAndExitInThatOrder) {
  GameObject& zone = Make("Zone", {0, 0});
  Box(zone, {2, 1}, true);
  Record(zone);
  GameObject& ball = Make("Ball", {0, 3});
  auto& rb = Body(ball);
  Circle(ball, 0.2f);
  Record(ball);
  Steps(80);  // falls through the zone
  ASSERT_LT(rb.position().y, -2.0f);
  EXPECT_EQ(Count("Zone enter Ball"), 1);
  EXPECT_EQ(Count("Ball enter Zone"), 1);
  EXPECT_EQ(Count("Zone exit Ball"), 1);
  EXPECT_EQ(Count("Ball exit Zone"), 1);
  const int stays = Count("Zone stay Ball");
  EXPECT_GT(stays, 2);
  EXPECT_EQ(Count("Ball stay Zone"), stays);
  // enter first, then only stays, then the exit; the zone (registered first) hears first.
  std::vector<std::string> zoneSide;
  for (const auto& e : events) {
    if (e.rfind("Zone ", 0) == 0) zoneSide.push_back(e);
  }
  EXPECT_EQ(zoneSide.front(), "Zone enter Ball");
  EXPECT_EQ(zoneSide.back(), "Zone exit Ball");
  EXPECT_EQ(events[0], "Zone enter Ball");
  EXPECT_EQ(events[1], "Ball enter Zone");
  EXPECT_EQ(events[2], "Zone stay Ball");  // a pair that overlaps in a step stays in it
}

TEST_F(PhysicsTest, CallbacksReachTheBodysObjectToo) {
  // The star is a fixture of the wall's body: both the star and the wall hear of the ball.
  GameObject& wall = Make("Wall", {0, 0});
  Body(wall, BodyType2D::Kinematic);
  Record(wall);
  GameObject& star = Make("Star", {0, 0}, &wall.transform());
  Circle(star, 0.5f, true);
  Record(star);
  GameObject& ball = Make("Ball", {0, 1});
  Body(ball);
  Circle(ball, 0.2f);
  Steps(30);
  EXPECT_EQ(Count("Star enter Ball"), 1);
  EXPECT_EQ(Count("Wall enter Ball"), 1);
}

TEST_F(PhysicsTest, ObjectDestroyedByACallbackHearsNothingMoreThatStep) {
  GameObject& star = Make("Star", {0, 0});
  Circle(star, 0.5f, true);
  auto& starRecorder = Record(star);
  starRecorder.onEnter = [&](Collider2D&) { scene.Destroy(star); };
  GameObject& ball = Make("Ball", {0, 0.3f});
  Body(ball);
  Circle(ball, 0.2f);
  Record(ball);
  Steps(10);
  // The star heard first and was destroyed: no stay, no exit, and the ball is told nothing
  // about a destroyed object either.
  EXPECT_EQ(events, (std::vector<std::string>{"Star enter Ball"}));
  EXPECT_EQ(world.fixtureCount(), 1);
}

TEST_F(PhysicsTest, WorldChangesMadeInCallbacksApplyAfterThem) {
  // Changing a body type or making a new body inside Box2D's step aborts the process; here
  // the callback asks, and the change happens before the next step.
  GameObject& ledge = Make("Ledge", {0, 0});
  auto& ledgeBody = Body(ledge, BodyType2D::Kinematic);
  Box(ledge, {2, 0.2f});
  auto& rec = Record(ledge);
  GameObject* spawned = nullptr;
  rec.onBegin = [&](const Contact2D&) {
    ledgeBody.SetBodyType(BodyType2D::Dynamic);  // a falling platform lets go
    if (!spawned) {
      spawned = &Make("Spawned", {5, 5});
      Body(*spawned);
      Circle(*spawned, 0.2f);
    }
  };
  GameObject& ball = Make("Ball", {0, 1});
  Body(ball);
  Circle(ball, 0.2f);
  Steps(60);
  ASSERT_NE(spawned, nullptr);
  EXPECT_LT(ledgeBody.position().y, -0.5f);
  EXPECT_LT(spawned->transform().position().y, 5.0f);
  EXPECT_EQ(Count("Ledge begin Ball"), 1);
}

TEST_F(PhysicsTest, ChangingABodysTypeInsideATriggerGivesNoFalseExitAndEnter) {
  // Box2D's SetType drops every contact of the body and finds them again a step late.
  GameObject& zone = Make("Zone", {0, 0});
  auto& zoneBody = Body(zone, BodyType2D::Kinematic);
  Box(zone, {4, 4}, true);
  Record(zone);
  GameObject& crate = Make("Crate", {0, 0});
  Body(crate).SetGravityScale(0);
  Box(crate, {0.5f, 0.5f});
  Steps(3);
  ASSERT_EQ(Count("Zone enter Crate"), 1);
  zoneBody.SetBodyType(BodyType2D::Static);
  Steps(3);
  zoneBody.SetBodyType(BodyType2D::Kinematic);
  Steps(3);
  EXPECT_EQ(Count("Zone enter Crate"), 1);
  EXPECT_EQ(Count("Zone exit Crate"), 0);
  EXPECT_EQ(Count("Zone stay Crate"), 9);
}

TEST_F(PhysicsTest, DeactivatedColliderEndsItsTriggerPairWithAnExit) {
  GameObject& zone = Make("Zone", {0, 0});
  Box(zone, {4, 4}, true);
  Record(zone);
  GameObject& crate = Make("Crate", {0, 0});
  Body(crate).SetGravityScale(0);
  Box(crate, {0.5f, 0.5f});
  Steps(2);
  crate.SetActive(false);
  Steps(2);
  EXPECT_EQ(Count("Zone exit Crate"), 1);
  crate.SetActive(true);
  Steps(1);
  EXPECT_EQ(Count("Zone enter Crate"), 2);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhoCollidesAndALayerChangeRefilters) {
  Layers layers;
  layers.SetCollides(8, 9, false);
  world.SetLayers(layers);
  GameObject& floor = Floor();
  floor.SetLayer(9);
  GameObject& ball = Make("Ball", {0, 0.5f});
  ball.SetLayer(8);
  auto& rb = Body(ball);
  Circle(ball, 0.2f);
  Steps(20);
  EXPECT_LT(rb.position().y, 0.0f);  // fell into the floor
  floor.SetLayer(0);
  ball.transform().SetPosition({0, 0.5f, 0});
  rb.SetVelocity({0, 0});
  Steps(60);
  EXPECT_NEAR(rb.position().y, 0.2f, 0.02f);  // rests on it now
}

TEST_F(PhysicsTest, LayerSettingsLoadNamesAndIgnoredPairsAndReportBadEntries) {
  log::Clear();
  Layers layers;
  const auto json = nlohmann::json::parse(R"({
    "names": {"8": "Ball", "9": "Wall", "40": "TooHigh", "x": "Bad"},
    "ignore": [["Ball", "Wall"], [11, 12], ["Ball", "Nowhere"], "bad"]
  })");
  EXPECT_FALSE(layers.Load(json, "Layers.json"));
  EXPECT_EQ(layers.NameToLayer("Ball"), 8);
  EXPECT_EQ(layers.LayerToName(9), "Wall");
  EXPECT_EQ(layers.NameToLayer("TooHigh"), -1);
  EXPECT_FALSE(layers.Collides(8, 9));
  EXPECT_FALSE(layers.Collides(9, 8));
  EXPECT_FALSE(layers.Collides(11, 12));
  EXPECT_TRUE(layers.Collides(8, 8));
  EXPECT_TRUE(layers.Collides(8, 11));
  EXPECT_TRUE(log::Contains("Layers.json: names: '40'"));
  EXPECT_TRUE(log::Contains("Layers.json: ignore: [\"Ball\",\"Nowhere\"]"));
}

TEST_F(PhysicsTest, GameLayerSettingsNameTheBallAndTheFreeBodies) {
  // The game's own settings, found from this file: tests/engine/physics → content.
  Resources resources(std::filesystem::path(__FILE__).parent_path() / "../../../content");
  PhysicsWorld& w = world;
  ASSERT_TRUE(w.LoadLayers(resources));
  EXPECT_EQ(w.layers().NameToLayer("Ball"), 8);
  EXPECT_EQ(w.layers().NameToLayer("FreeBody"), 11);
  for (const char* name : {"SpringOut", "Spring", "Lift", "SwingRope", "Swing", "Fan"}) {
    EXPECT_GE(w.layers().NameToLayer(name), 0) << name;
  }
}

class MaterialTest : public PhysicsTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "Physics");
    std::ofstream(dir / "Physics" / "Sticky.json") << R"({"friction": 1.0, "bounciness": 0})";
    resources = std::make_unique<Resources>(dir);
    scene.Provide<Resources>(resources.get());
  }
  kxtest::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  std::unique_ptr<Resources> resources;
};

TEST_F(MaterialTest, NamedMaterialIsSharedAndARunTimeChangeReachesTouchingContacts) {
  // A crate sliding on a floor, both with the shared sticky material: it stops quickly. Make
  // the material slippery while they touch and a second crate keeps its speed.
  auto material = world.LoadMaterial("Physics/Sticky");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(world.LoadMaterial("Physics/Sticky"), material);
  GameObject& floor = Floor(40);
  floor.GetComponent<BoxCollider2D>()->SetSharedMaterial(material);
  GameObject& crate = Make("Crate", {0, 0.25f});
  auto& rb = Body(crate);
  rb.SetConstraints(Constraints2D::FreezeRotation);
  Box(crate, {0.5f, 0.5f}).SetSharedMaterial(material);
  Steps(20);
  rb.SetVelocity({4, 0});
  Steps(25);
  EXPECT_LT(rb.velocity().x, 0.5f);
  material->SetFriction(0);
  rb.SetVelocity({4, 0});
  Steps(25);
  EXPECT_NEAR(rb.velocity().x, 4, 0.05);
}

TEST_F(MaterialTest, BodyMaterialServesItsCollidersAndAMissingOneIsReported) {
  log::Clear();
  EXPECT_EQ(world.LoadMaterial("Physics/Missing"), nullptr);
  EXPECT_TRUE(log::Contains("Missing"));
  // Bounciness 1 on the body's material: the ball comes back up.
  auto bouncy = std::make_shared<PhysicsMaterial2D>(0.4f, 1.0f);
  Floor();
  GameObject& ball = Make("Ball", {0, 2});
  auto& rb = Body(ball);
  rb.SetSharedMaterial(bouncy);
  Circle(ball, 0.2f);
  float highestAfter = 0;
  bool bounced = false;
  for (int i = 0; i < 120; ++i) {
    Steps(1);
    if (rb.velocity().y > 0) bounced = true;
    if (bounced) highestAfter = std::max(highestAfter, rb.position().y);
  }
  EXPECT_TRUE(bounced);
  EXPECT_GT(highestAfter, 1.5f);
}

}  // namespace
}  // namespace kx::test
