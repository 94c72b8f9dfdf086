// The layout half of the UI pass: walks the active canvases in draw order and places every active element
// (safe areas, fitted groups, the rectangle itself, best-fit text, slider parts, control tints, layout
// groups, then the children in sibling order). It leaves a flat list of the elements in draw order with their
// combined fader values and mask clips, which the hit test reads (last drawn is topmost) and UIBatch draws.
// Owned by PointerRouter; buffers are reused from frame to frame.
#pragma once

#include "engine/ui/Bounds2.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Canvas;
class FontMetrics;
class Image;
class Text;
class UIRect;
class UIScreen;

struct UINode {
    UIRect* rect = nullptr; // null once the element is destroyed
    Canvas* canvas = nullptr;
    Image* image = nullptr; // what draws, when active (valid for the frame of the pass only)
    Text* text = nullptr;
    float alpha = 1.0f;     // faders above and on the element, multiplied
    int clip = -1;          // index into Clips(); -1: not clipped
    bool hitTarget = false; // an active image or text that is a raycast target
    bool blocksInput = true;
    bool interactable = true;
};

class UILayout {
public:
    // `canvases` in draw order (sort order, then registration); canvases below another canvas are skipped
    // here and laid out as part of the outer one.
    void Run(const std::vector<Canvas*>& canvases, const UIScreen& screen, const FontMetrics& metrics);

    const std::vector<UINode>& Nodes() const { return nodes; }
    const std::vector<Bounds2>& Clips() const { return clips; }

    // The topmost element under a screen point that blocks input, or null.
    UIRect* HitTest(glm::vec2 pixels) const;
    // Drops every reference to an element that is going away.
    void Forget(const UIRect& rect);
    // Drops the elements of a canvas that stopped (deactivated or going away) until the next pass.
    void ForgetCanvas(const Canvas& canvas);

private:
    struct Inherited {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksInput = true;
        int clip = -1;
        bool placedByGroup = false;
    };
    void LayoutRoot(Canvas& canvas, UIRect& root);
    void Visit(UIRect& rect, UIRect* parent, Inherited inherited);
    void Place(UIRect& rect, const UIRect& parent, bool placedByGroup);
    void Finish(UIRect& rect);

    std::vector<UINode> nodes;
    std::vector<Bounds2> clips;
    const UIScreen* screen = nullptr;
    const FontMetrics* metrics = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace engine
