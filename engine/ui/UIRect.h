// An anchored rectangle: the placement of one UI element inside its parent's rectangle. The anchors pick a
// box in the parent (fractions 0..1, origin bottom left, y up); equal anchors make a point and sizeDelta is
// then the size, spread anchors stretch with the parent and sizeDelta is added to the spread. The pivot
// (fractions of the element's own size) is the point that anchoredPosition places, relative to the anchors'
// reference point, and the point the Transform's scale and rotation turn about.
// The UI pass writes the results: the Transform's local position becomes the pivot's position in the parent's
// frame (z is left alone), so Transform positions of UI elements are canvas-space points. Moving the
// Transform (a tween, a "move up by 1" effect) moves the rectangle by the same amount: the difference is
// folded into anchoredPosition at the next pass. A Transform position set before the element's first pass
// places its pivot there. Children outside a canvas tree, or under an object without a UIRect, are not part
// of the UI. Hooks: OnCreate, OnDestroy (the PointerRouter forgets the element). Peers: Canvas,
// PointerRouter, UILayout.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Bounds2.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class Control;
class GroupFader;
class Image;
class LayoutGroup;
class Mask;
class SafeArea;
class SceneObject;
class Slider;
class Text;

class UIRect : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f}; // canvas units, from the anchors' reference point to the pivot
    glm::vec2 sizeDelta{100.0f};      // canvas units: the size, less the anchors' spread in the parent
    bool ignoreLayout = false;        // a layout group on the parent leaves this element alone

    // A new child object of `parent` named `name`, with a UIRect.
    static UIRect& Create(SceneObject& parent, std::string name);

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // The edges as distances from the anchor box: offsetMin is the bottom-left corner, offsetMax the top
    // right.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    // Stretches over the whole parent, with the edges moved in by the given offsets (positive: inwards).
    void FillParent(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));
    // Sets sizeDelta so the size becomes `size` with the current anchors and the parent size of the last
    // pass.
    void SetSize(glm::vec2 size);

    // Results of the last UI pass. Sizes never go below zero.
    glm::vec2 Size() const { return localRect.Size(); }
    // The rectangle in the element's own frame, relative to the pivot, before scale and rotation.
    const Bounds2& LocalRect() const { return localRect; }
    // Own frame to canvas space, scale and rotation of the Transforms included.
    const glm::mat4& WorldMatrix() const { return worldMatrix; }
    // Corners in canvas space: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The average of the four world corners.
    glm::vec3 RectWorldCornersCenter() const;
    // The box around the corners in canvas units, and in screen pixels (origin top left).
    const Bounds2& CanvasBounds() const { return canvasBounds; }
    const Bounds2& ScreenRect() const { return screenRect; }
    bool ContainsCanvasPoint(glm::vec2 canvasPoint) const;
    bool ContainsScreenPoint(glm::vec2 pixels) const;
    glm::vec2 CanvasToLocal(glm::vec2 canvasPoint) const;
    glm::vec2 ScreenToLocal(glm::vec2 pixels) const;

    // The canvas this element was laid out under and its parent rectangle; null when it is not part of the
    // last pass.
    Canvas* GetCanvas() const { return canvas; }
    UIRect* ParentRect() const { return parentRect; }
    // Part of the last pass: active, under an active canvas.
    bool IsLaidOut() const { return laidOut; }
    // Fader values combined down the tree, as of the last pass.
    float EffectiveAlpha() const { return effectiveAlpha; }
    bool EffectiveInteractable() const { return effectiveInteractable; }
    bool EffectiveBlocksInput() const { return effectiveBlocksInput; }
    // The clip of the masks above, in screen pixels; false when nothing clips this element.
    bool IsClipped() const { return clipped; }
    const Bounds2& ClipRect() const { return clipRect; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class UILayout;

    // The UI components on the same object, found again only when the object's component list changes.
    struct Parts {
        Canvas* canvas = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        GroupFader* fader = nullptr;
        Mask* mask = nullptr;
        LayoutGroup* layoutGroup = nullptr;
        SafeArea* safeArea = nullptr;
        Control* control = nullptr;
        Slider* slider = nullptr;
    };
    const Parts& RefreshParts();

    Parts parts;
    std::vector<std::pair<const Component*, const std::type_info*>> seenComponents;

    Bounds2 localRect;
    glm::mat4 worldMatrix{1.0f};
    Bounds2 canvasBounds;
    Bounds2 screenRect;
    Bounds2 clipRect;
    glm::vec2 parentSize{0.0f};
    Canvas* canvas = nullptr;
    UIRect* parentRect = nullptr;
    float effectiveAlpha = 1.0f;
    bool effectiveInteractable = true;
    bool effectiveBlocksInput = true;
    bool clipped = false;
    bool laidOut = false;

    // What the pass last wrote into the Transform, to tell its own writes from other movers'.
    glm::vec2 writtenPosition{0.0f};
    glm::vec2 positionAtCreation{0.0f};
    bool placedOnce = false;
};

} // namespace engine
