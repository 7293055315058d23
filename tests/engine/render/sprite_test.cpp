// Sprites by resource path and the sprite renderer, with real files in a temporary content
// folder and renderers made from templates.

#include "engine/render/sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// The start of a PNG: signature and IHDR with the given size (all the library reads).
std::string PngHead(std::uint32_t w, std::uint32_t h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  s += std::string("\0\0\0\x0dIHDR", 8);
  for (std::uint32_t v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  }
  s += std::string("\x08\x06\0\0\0", 5);
  return s;
}

std::size_t LinesWith(std::string_view fragment) {
  std::size_t n = 0;
  for (const LogLine& line : log::Lines()) n += line.text.find(fragment) != std::string::npos;
  return n;
}

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetEcho(false);
    log::Clear();
    RegisterRenderComponents();
    Write("SkinSprite/Ball/3.png", PngHead(64, 32));
    Write("SkinSprite/Broken.png", "not an image at all, just text");
  }

  void Write(const std::string& relative, const std::string& bytes) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << bytes;
  }

  kxtest::TempDir temp;
  const fs::path& root = temp.path();
  Resources resources{root};
  Scene scene;
  SpriteLibrary& library = scene.AddSystem<SpriteLibrary>(resources);
};

TEST_F(SpriteTest, LoadsItsSizeFromThePngAndReportsAMissingOneOnce) {
  const Sprite ball = library.Load("SkinSprite/Ball/3");
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball.path(), "SkinSprite/Ball/3");
  EXPECT_EQ(ball.size(), Vec2(0.64f, 0.32f));  // 100 pixels a unit
  EXPECT_EQ(library.Load("SkinSprite/Ball/3"), ball);

  EXPECT_FALSE(library.Load("SkinSprite/Ball/12"));
  EXPECT_FALSE(library.Load("SkinSprite/Ball/12"));
  EXPECT_EQ(LinesWith("missing resource: " + (root / "SkinSprite/Ball/12.png").string()), 1u);

  EXPECT_FALSE(library.Load("SkinSprite/Broken"));
  EXPECT_EQ(LinesWith("Broken.png: not a PNG image"), 1u);
  EXPECT_FALSE(library.Load(""));
}

TEST_F(SpriteTest, ARendererAuthoredInATemplateLoadsItsSpriteAndClonesCopyIt) {
  const Template ballTemplate("Test/Ball", nlohmann::json::parse(R"({
    "name": "Ball",
    "components": [ { "type": "SpriteRenderer", "sprite": "SkinSprite/Ball/3",
                      "color": [1, 0.5, 0.25, 0.5], "sortingOrder": 2, "flipX": true } ] })"));
  GameObject* ball = Instantiate(scene, ballTemplate);
  ASSERT_NE(ball, nullptr);
  auto* renderer = ball->GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sprite().path(), "SkinSprite/Ball/3");
  EXPECT_EQ(renderer->DrawSize(), Vec2(0.64f, 0.32f));
  EXPECT_TRUE(renderer->Draws());

  renderer->drawSize = {1, 1};
  renderer->sortingOrder = 11;
  GameObject* copy = Instantiate(scene, *ball);
  auto* copied = copy->GetComponent<SpriteRenderer>();
  EXPECT_EQ(copied->sprite(), renderer->sprite());
  EXPECT_EQ(copied->color, (Color{1, 0.5f, 0.25f, 0.5f}));
  EXPECT_EQ(copied->sortingOrder, 11);
  EXPECT_TRUE(copied->flipX);
  EXPECT_FALSE(copied->flipY);
  EXPECT_EQ(copied->DrawSize(), Vec2(1, 1));
}

TEST_F(SpriteTest, AMissingImageLeavesTheRendererDrawingNothing) {
  auto& renderer = scene.CreateObject("Fan").AddComponent<SpriteRenderer>();
  renderer.SetSprite("SkinSprite/DefaultSkin/Fan/7");
  EXPECT_FALSE(renderer.sprite());
  EXPECT_FALSE(renderer.Draws());
  EXPECT_EQ(renderer.spritePath(), "SkinSprite/DefaultSkin/Fan/7");

  renderer.SetSprite(library.Load("SkinSprite/Ball/3"));
  EXPECT_TRUE(renderer.Draws());
  renderer.color.a = 0;  // fully transparent draws nothing either
  EXPECT_FALSE(renderer.Draws());
}

}  // namespace
}  // namespace kx
