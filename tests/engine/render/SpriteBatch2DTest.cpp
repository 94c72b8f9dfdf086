/*
 * Tests how a list of 2D quads becomes vertices and draw runs. Callers add rectangles, images and
 * clips to a draw list, and the batch turns it into four vertices per quad, joining neighbours
 * into a run as long as texture and clip allow. Quads that would show nothing are dropped on the
 * way. The last test sends a list through the null renderer, which counts the runs and then
 * empties its overlay.
 */
#include "engine/render/SpriteBatch2D.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

using engine::DrawList2D;
using engine::Quad2D;
using engine::SpriteBatch2D;

namespace {

const glm::vec2 kView{720, 1280};

// Reduces each run to its texture index and quad count. Textures are numbered as they first
// appear, so in the test below a is 0 and b is 1.
std::vector<std::pair<int, int>> RunsOf(const SpriteBatch2D& batch) {
    std::vector<std::pair<int, int>> out; // (texture, quads)
    for (const engine::Run2D& r : batch.Runs())
        out.emplace_back(r.texture, r.quadCount);
    return out;
}

} // namespace

TEST(SpriteBatch2D, QuadsShareARunWhileTheirTextureAndClipStayAndPlainQuadsFitAnyRun) {
    auto a = engine::Texture::Solid({1, 0, 0, 1});
    auto b = engine::Texture::Solid({0, 1, 0, 1});
    DrawList2D list;
    list.AddRect({0, 0}, {10, 10}, glm::vec4(1.0f));
    list.AddRect({20, 0}, {10, 10}, glm::vec4(1.0f), 4.0f);
    list.AddImage(a, {0, 20}, {10, 10});
    list.AddImage(a, {20, 20}, {10, 10});
    list.AddImage(b, {40, 20}, {10, 10});
    list.AddImage(a, {60, 20}, {10, 10});
    // A new clip ends the run even though the texture stays the same, and so does going back to
    // the old clip. That is why two runs of one and two quads follow each other with texture 0.
    list.PushClip({0, 0}, {100, 100});
    list.AddImage(a, {80, 20}, {10, 10});
    list.PopClip();
    list.AddImage(a, {80, 40}, {10, 10});
    list.AddRect({0, 60}, {10, 10}, glm::vec4(1.0f));
    list.AddImage(b, {20, 60}, {10, 10});
    SpriteBatch2D batch;
    batch.Build(list, kView);
    // The two plain rectangles open the first run, which the first image then gives its texture; the last
    // rectangle joins the run of `a` before it.
    const std::vector<std::pair<int, int>> expected = {{0, 4}, {1, 1}, {0, 1}, {0, 1}, {0, 2}, {1, 1}};
    EXPECT_EQ(RunsOf(batch), expected);
    EXPECT_EQ(batch.QuadCount(), 10);
    EXPECT_EQ(batch.Vertices().size(), 40u);
    // Plain quads are flagged so the shader ignores the run's texture for them.
    const auto flags = [&](int quad) {
        // Each quad owns four vertices in a row, so its first one is at quad * 4. The flags travel
        // as a float and are turned back into an integer to test single bits.
        return static_cast<int>(batch.Vertices()[static_cast<std::size_t>(quad) * 4].params.w);
    };
    EXPECT_EQ(flags(0) & 64, 64);
    EXPECT_EQ(flags(2) & 64, 0);
}

TEST(SpriteBatch2D, EmptyAndWhollyClippedQuadsAreDropped) {
    DrawList2D list;
    list.AddRect({0, 0}, {0, 10}, glm::vec4(1.0f));
    list.AddRect({800, 0}, {10, 10}, glm::vec4(1.0f)); // right of the view
    list.PushClip({100, 100}, {50, 50});
    list.AddRect({0, 0}, {50, 50}, glm::vec4(1.0f));     // outside the clip
    list.AddRect({120, 120}, {200, 5}, glm::vec4(1.0f)); // partly inside
    Quad2D empty;
    empty.size = {10, 10};
    empty.position = {110, 110};
    empty.fill = engine::Fill2D::Radial;
    // A radial fill of zero covers no part of the quad, so it is dropped although its size and
    // place are fine.
    empty.fillAmount = 0.0f;
    list.Add(empty);
    SpriteBatch2D batch;
    batch.Build(list, kView);
    EXPECT_EQ(batch.QuadCount(), 1);
    ASSERT_EQ(batch.Runs().size(), 1u);
    // Clip 0 is the state without any pushed clip, so the one pushed here has index 1.
    EXPECT_EQ(batch.Runs()[0].clip, 1);
}

TEST(SpriteBatch2D, ClipsNestByIntersectionAndEqualClipsAreShared) {
    DrawList2D list;
    list.PushClip({0, 0}, {100, 100});
    // The first clip spans 0 to 100 and this one 50 to 150 on both axes. Their overlap runs from
    // 50 to 100, so the position and the size are both 50.
    list.PushClip({50, 50}, {100, 100});
    EXPECT_EQ(list.clips[static_cast<std::size_t>(list.CurrentClip())].position, glm::vec2(50, 50));
    EXPECT_EQ(list.clips[static_cast<std::size_t>(list.CurrentClip())].size, glm::vec2(50, 50));
    list.PopClip();
    list.PopClip();
    EXPECT_EQ(list.CurrentClip(), 0);
    // Popping leaves the clip in the list, so pushing the same rectangle finds index 1 again and
    // does not add an entry.
    list.PushClip({0, 0}, {100, 100});
    EXPECT_EQ(list.CurrentClip(), 1) << "the same rectangle again";
    list.PopClip();
    list.PopClip(); // one too many is harmless
    EXPECT_EQ(list.CurrentClip(), 0);
    list.Clear();
    // Entry 0 survives clearing, because CurrentClip falls back to it when nothing is pushed.
    EXPECT_EQ(list.clips.size(), 1u);
    EXPECT_TRUE(list.quads.empty());
}

TEST(SpriteBatch2D, QuadsTurnClockwiseAboutTheirCentreAndShowTexturesUpright) {
    DrawList2D list;
    Quad2D q;
    q.position = {100, 100};
    q.size = {40, 20};
    q.kind = engine::QuadKind2D::Glyph; // no anti-aliasing margin: corners are exact
    list.Add(q);
    q.rotation = 90.0f;
    list.Add(q);
    SpriteBatch2D batch;
    batch.Build(list, kView);
    const auto& v = batch.Vertices();
    // Corners in order: top left, top right, bottom left, bottom right.
    EXPECT_EQ(v[0].position, glm::vec2(100, 100));
    // The second list entry is the turned quad, so its vertices start at index 4. Its centre is
    // (120, 110) and its top left corner lies at (-20, -10) from there; a clockwise quarter turn
    // makes that (10, -20), which lands on (130, 90).
    EXPECT_EQ(v[3].position, glm::vec2(140, 120));
    EXPECT_EQ(v[0].uv, glm::vec2(0, 1)) << "the top of the quad shows the top of the texture";
    EXPECT_EQ(v[3].uv, glm::vec2(1, 0));
    // A quarter turn clockwise on screen (y down) takes the top-left corner to the top right.
    EXPECT_NEAR(v[4].position.x, 130.0f, 1e-4f);
    EXPECT_NEAR(v[4].position.y, 90.0f, 1e-4f);
    // The local position stays unrotated, measured from the centre, so it still matches the half
    // size.
    EXPECT_EQ(v[4].local, glm::vec2(-20, -10));
    EXPECT_EQ(v[4].halfSize, glm::vec2(20, 10));
}

TEST(SpriteBatch2D, TheHeadlessRendererCountsTheRunsAndEmptiesTheOverlay) {
    engine::Engine world(true);
    engine::Renderer& renderer = world.AddSystem(engine::Renderer::CreateNull());
    auto atlas = engine::Texture::Solid({1, 1, 1, 1});
    auto other = engine::Texture::Solid({1, 0, 1, 1});
    for (int i = 0; i < 10; ++i)
        renderer.Overlay().AddRect({10.0f * i, 0}, {8, 8}, glm::vec4(1.0f));
    for (int i = 0; i < 5; ++i)
        renderer.Overlay().AddImage(atlas, {10.0f * i, 20}, {8, 8});
    renderer.Overlay().AddImage(other, {0, 40}, {8, 8});
    // The ten plain rectangles take on the atlas texture of the five images after them and form
    // one run of 15. The other texture needs a second run, so 16 quads cost two draw calls.
    world.Frame();
    EXPECT_EQ(renderer.Stats().quads2D, 16);
    EXPECT_EQ(renderer.Stats().drawCalls2D, 2);
    EXPECT_TRUE(renderer.Overlay().quads.empty());
    // Nothing was added since the last frame, so a count above zero would mean that old quads are
    // drawn again.
    world.Frame();
    EXPECT_EQ(renderer.Stats().quads2D, 0);
}
