// Sprites by name: the built-in disc, sprites added by the game, and what an image does with each.
#include "engine/uirender/UISpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/uirender/UITextureTable.h"
#include "tests/engine/ui/UIWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using engine::SpriteFrame;
using engine::UISpriteAtlas;

// Checks sprite lookup from both ends: the texels and coordinates the atlas gives for a name, and
// the quads an image turns into once the router uses that atlas. The atlas registers its textures
// in a table passed to it, and a found frame carries the key for looking the texture up there. A
// name that isn't found still gives a quad, only with solid shading.
TEST(UISpriteAtlas, TheBuiltInCircleIsAWhiteDiscInTheTextureTable) {
    engine::UITextureTable textures;
    const UISpriteAtlas atlas(textures);
    SpriteFrame frame;
    ASSERT_TRUE(atlas.FindSprite(UISpriteAtlas::CIRCLE, frame));
    const std::shared_ptr<engine::Texture>& texture = textures.Find(frame.texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(frame.uv, UISpriteAtlas::WHOLE_TEXTURE);
    const int n = texture->Width();
    EXPECT_EQ(texture->TexelFromBottom(n / 2, n / 2), glm::vec4(1.0f)) << "solid white inside";
    EXPECT_EQ(texture->TexelFromBottom(0, 0).a, 0.0f) << "clear in the corners";
    EXPECT_EQ(texture->TexelFromBottom(n / 2, 0).a, 1.0f) << "the disc reaches the edge";
    EXPECT_EQ(texture->GetFilter(), engine::Texture::Filter::Linear);
}

TEST(UISpriteAtlas, ImagesFindAddedSpritesAndDrawMissingOnesPlain) {
    uitest::UIWorld ui;
    engine::UITextureTable textures;
    UISpriteAtlas atlas(textures);
    auto sheet = engine::Texture::Solid({0, 1, 0, 1});
    // The coordinates run from the top-left corner (0, 1) to the bottom-right (0.5, 0.5), so v
    // falls going down the image.
    atlas.AddSprite("leaf", sheet, {0.0f, 1.0f, 0.5f, 0.5f});
    atlas.AddSprite("nothing", nullptr);
    SpriteFrame frame;
    EXPECT_FALSE(atlas.FindSprite("nothing", frame)) << "a null texture is refused";
    ui.router.SetSpriteAtlas(&atlas);

    ui.ImageBox(ui.Root(), "Leaf", {0, 0}, {100, 100}).sprite = "leaf";
    ui.ImageBox(ui.Root(), "Missing", {200, 0}, {100, 100}).sprite = "no-such-sprite";
    // Capturing has to start before the frame runs, because the missing name is logged while the
    // images are drawn.
    testsupport::LogCapture log;
    ui.Frames(1);

    const engine::UIDrawList& list = ui.router.DrawList();
    // A fatal check, since the lines below index into the list and need both quads to exist.
    ASSERT_EQ(list.QuadCount(), 2u);
    EXPECT_EQ(list.vertices[0].shade, static_cast<float>(engine::UIShade::Sprite));
    // Adding the sheet again must return the key it already has, which is how the test learns what
    // the run should hold.
    EXPECT_EQ(list.runs[0].texture, textures.Add(sheet));
    // The top-left corner of the quad (its second vertex) takes the sprite's top-left coordinates.
    EXPECT_EQ(list.vertices[1].uv, glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(list.vertices[3].uv, glm::vec2(0.5f, 0.5f));
    // Each quad takes four vertices, so index 4 is the first vertex of the second image, the one
    // with the unknown sprite.
    EXPECT_EQ(list.vertices[4].shade, static_cast<float>(engine::UIShade::Solid));
    EXPECT_TRUE(log.Contains("no-such-sprite"));
}
