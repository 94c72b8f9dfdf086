// Readies the GL driver for the first draws of every surface shader. A software driver (Mesa's llvmpipe) and
// many phone drivers compile a program again, as a variant, for each render state, vertex layout and kind
// of texture sampling it is first drawn with, so a level's first frames would stall while its surfaces draw
// for the first time even with every program linked. Each call draws one shader of the library in one of
// the states a material can give it (opaque or blended, culled or double-sided, opaque ones also as
// instanced copies; a shader that samples its main texture with a nearest and with a linear texture, as
// materials' textures are; the fallback shader is left out), then the sky: a single triangle with the
// scissor box empty, so the driver builds the variant and not one pixel changes. The renderer calls it
// once a frame after the frame is drawn, once every program is built, so the loading bar's frames do it.
#pragma once

#include "engine/window/Window.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GlDevice;
class Mesh;
class ShaderLibrary;
class Texture;

class ShaderWarmup {
public:
    // Draws the next state not yet warmed; false when every one is (until the library changes).
    bool DrawNext(GlDevice& device, const ShaderLibrary& library, const PixelRect& view);
    // The context was replaced: its variants are gone with it.
    void Reset();
    // Whether every state of this library's shaders is warmed.
    bool Done(const ShaderLibrary& library) const;
    // States drawn since the last reset.
    int Drawn() const { return drawn; }

private:
    struct Task {
        std::string shader; // empty: the sky
        bool transparent = false;
        bool doubleSided = false;
        bool instanced = false;
        std::shared_ptr<Texture> texture; // the main texture, when the shader samples one
    };
    void Plan(const ShaderLibrary& library);

    std::vector<Task> tasks;
    std::size_t next = 0;
    std::uint64_t plannedGeneration = 0;
    bool done = false;
    int drawn = 0;
    std::shared_ptr<Mesh> triangle;
};

} // namespace engine
