// What the last frame cost the renderer; the same figures come from the GL and the headless renderer.
#pragma once

namespace engine {

struct RenderStats {
    int cameras = 0;
    // One per draw of a mesh (all its copies in one material drawn at once count once), particle system
    // and trail, summed over the cameras; the sky and the overlay stages are not counted.
    int drawCalls = 0;
    long long triangles = 0;
    // Renderers, particle systems and trails a camera would have drawn but that lie wholly outside its view.
    int culled = 0;
    // Shader switches plus material switches: each one re-uploads uniforms and render state.
    int stateChanges = 0;
    // Particles drawn (each a quad of two triangles), summed over the cameras.
    int particles = 0;
    // Wall time spent collecting, sorting and submitting the scene, GL calls included.
    double submitSeconds = 0.0;
};

} // namespace engine
