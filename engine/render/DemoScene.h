// A small fixed scene that shows the renderer working: a camera with a sky, a sun, a ground plane, a strip
// of water and coloured low-poly shapes on a grid. Used by the render benchmark and handy as a first picture
// when wiring a window (--screenshot).
#pragma once

namespace engine {

class Scene;
class SceneObject;

class DemoScene {
public:
    // Builds the scene with `shapes` objects (boxes, cylinders, spheres and cones in four shared
    // materials) spread over a grid in front of the camera. Returns the camera's object.
    static SceneObject& Build(Scene& scene, int shapes = 5);
};

} // namespace engine
