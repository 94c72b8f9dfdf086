/*
 * Resolves the tree of anchored rectangles under each running canvas into matrices, boxes and a
 * depth-first list of nodes, parents ahead of their children. Run undoes the previous pass,
 * LayoutRoot pins a root to its canvas, and Visit recurses from there: it settles an element's
 * size, has Place compute the position and Finish the boxes, records the node, then descends.
 * Fader values, the clip index and the group flag travel down by value, so nothing leaks from one
 * sibling to the next. Between passes HitTest reads the list backwards, while Forget and
 * ForgetCanvas blank entries in place.
 */
#include "engine/ui/UILayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
bool Running(const Component* c) {
    return c && c->IsActiveAndEnabled();
}

// A disabled canvas further up does not count, so the inner one is then laid out as a root of its
// own.
bool InsideAnotherCanvas(const Canvas& canvas) {
    for (const SceneObject* o = canvas.Object().Parent(); o; o = o->Parent())
        if (const Canvas* outer = o->GetComponent<Canvas>(); outer && outer->IsEnabled()) return true;
    return false;
}

// NaN and infinity read as 1, so a broken fader value cannot spread down the product of alphas;
// 1.5 becomes 1 and -0.2 becomes 0.
float Fraction(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
} // namespace

void UILayout::Run(const std::vector<Canvas*>& canvases, const UIScreen& uiScreen,
                   const FontMetrics& fontMetrics) {
    // Links to canvases and parents hold only for elements of the current pass; an element that drops out
    // keeps none that could outlive what it points at.
    for (const UINode& node : nodes)
        if (UIRect* rect = node.rect) {
            rect->laidOut = false;
            rect->canvas = nullptr;
            rect->parentRect = nullptr;
        }
    nodes.clear();
    clips.clear();
    screen = &uiScreen;
    metrics = &fontMetrics;
    for (Canvas* c : canvases) {
        if (!c || !c->IsActiveAndEnabled() || InsideAnotherCanvas(*c)) continue;
        UIRect* root = c->Rect();
        if (!root || !root->IsActiveAndEnabled()) continue;
        canvas = c;
        c->UpdateScale(uiScreen.Size());
        LayoutRoot(*c, *root);
    }
    canvas = nullptr;
}

// A root ignores its anchors, offsets, rotation and scale and covers the canvas from (0, 0) to its
// size. With a 720x1280 canvas and pivot 0.5 the pivot lands at (360, 640) and the local rectangle
// runs from (-360, -640) to (360, 640). The null parent makes Visit skip safe area, fitting and
// Place.
void UILayout::LayoutRoot(Canvas& c, UIRect& root) {
    root.RefreshParts();
    const glm::vec2 size = c.Size();
    const glm::vec2 pivotAt = root.pivot * size;
    Transform& transform = root.GetTransform();
    transform.SetLocalPosition(glm::vec3(pivotAt, transform.LocalPosition().z));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    root.writtenPosition = pivotAt;
    root.placedOnce = true;
    root.localRect = Bounds2{-root.pivot * size, (glm::vec2(1.0f) - root.pivot) * size};
    root.worldMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(pivotAt, 0.0f));
    root.parentSize = size;
    root.parentRect = nullptr;
    Visit(root, nullptr, Inherited{});
}

// Per axis, with a parent frame of -100..100, anchors 0.25 and 0.75, sizeDelta -20, pivot 0.5 and
// anchoredPosition 10: the anchors fall at -50 and 50, the size is 100 - 20 = 80, the reference
// point is 0, the pivot goes to 10 and the local rectangle is -40..40. The parent must already be
// placed in this pass, since its rectangle and matrix are read here.
void UILayout::Place(UIRect& rect, const UIRect& parent, bool placedByGroup) {
    const Bounds2& frame = parent.localRect;
    const glm::vec2 parentSize = frame.Size();
    const glm::vec2 anchorLow = frame.min + rect.anchorMin * parentSize;
    const glm::vec2 anchorHigh = frame.min + rect.anchorMax * parentSize;
    const glm::vec2 size = glm::max(anchorHigh - anchorLow + rect.sizeDelta, glm::vec2(0.0f));
    const glm::vec2 reference = anchorLow + (anchorHigh - anchorLow) * rect.pivot;

    Transform& transform = rect.GetTransform();
    const glm::vec2 current(transform.LocalPosition());
    // Under a layout group the anchoredPosition stands as it is, so a Transform moved since the
    // last pass is simply overwritten.
    if (!placedByGroup) {
        if (!rect.placedOnce) {
            if (current != rect.positionAtCreation) rect.anchoredPosition = current - reference;
        } else if (current != rect.writtenPosition) {
            // The move is measured from what the last pass wrote, not from the new reference
            // point, so a resized parent is not mistaken for a move. Written 10, found 13:
            // anchoredPosition grows by 3.
            rect.anchoredPosition += current - rect.writtenPosition;
        }
    }
    const glm::vec2 position = reference + rect.anchoredPosition;
    transform.SetLocalPosition(glm::vec3(position, transform.LocalPosition().z));
    rect.writtenPosition = position;
    rect.placedOnce = true;
    rect.parentSize = parentSize;
    rect.localRect = Bounds2{-rect.pivot * size, (glm::vec2(1.0f) - rect.pivot) * size};
    rect.worldMatrix = parent.worldMatrix * transform.LocalMatrix();
}

// Both boxes are axis-aligned around the transformed corners, so a 100x100 square turned by 45
// degrees gets a canvas box about 141 wide. The first corner starts the boxes, so their earlier
// contents never count.
void UILayout::Finish(UIRect& rect) {
    const Bounds2& r = rect.localRect;
    const glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 world(rect.worldMatrix * glm::vec4(corners[i], 0.0f, 1.0f));
        const glm::vec2 pixel = canvas->CanvasToScreen(world);
        if (i == 0) {
            rect.canvasBounds = {world, world};
            rect.screenRect = {pixel, pixel};
        } else {
            rect.canvasBounds.Include(world);
            rect.screenRect.Include(pixel);
        }
    }
    rect.canvas = canvas;
    rect.laidOut = true;
}

void UILayout::Visit(UIRect& rect, UIRect* parent, Inherited inherited) {
    const UIRect::Parts& parts = rect.RefreshParts();
    // The element's own fader applies to itself as well as to its descendants: 0.5 under 0.5 gives
    // 0.25. Once a flag is false, no fader further down can turn it back on.
    if (Running(parts.fader)) {
        inherited.alpha *= Fraction(parts.fader->alpha);
        inherited.interactable = inherited.interactable && parts.fader->interactable;
        inherited.blocksInput = inherited.blocksInput && parts.fader->blocksInput;
    }
    if (parent) {
        if (Running(parts.safeArea)) parts.safeArea->Apply(rect, *parent, *canvas, *screen);
        if (Running(parts.layoutGroup) && (parts.layoutGroup->fitWidth || parts.layoutGroup->fitHeight)) {
            const glm::vec2 wanted = parts.layoutGroup->PreferredSize();
            // Place adds the anchors' spread back, so it is taken off here: a wanted width of 300
            // with anchors 0 and 1 in a parent 200 wide needs a sizeDelta of 100. This has to come
            // before Place to count in this pass.
            const glm::vec2 spread = (rect.anchorMax - rect.anchorMin) * parent->localRect.Size();
            if (parts.layoutGroup->fitWidth) rect.sizeDelta.x = wanted.x - spread.x;
            if (parts.layoutGroup->fitHeight) rect.sizeDelta.y = wanted.y - spread.y;
        }
        Place(rect, *parent, inherited.placedByGroup);
    }
    Finish(rect);
    rect.parentRect = parent;
    rect.effectiveAlpha = inherited.alpha;
    rect.effectiveInteractable = inherited.interactable;
    rect.effectiveBlocksInput = inherited.blocksInput;
    rect.clipped = inherited.clip >= 0;
    rect.clipRect = rect.clipped ? clips[inherited.clip] : Bounds2{};

    UINode node;
    node.rect = &rect;
    node.canvas = canvas;
    node.alpha = inherited.alpha;
    node.clip = inherited.clip;
    node.blocksInput = inherited.blocksInput;
    node.interactable = inherited.interactable;
    // Hiding the mask's graphic only stops the image from drawing; it can still be a hit target
    // below.
    const bool maskHidesImage = Running(parts.mask) && !parts.mask->showMaskGraphic;
    node.image = Running(parts.image) && !maskHidesImage ? parts.image : nullptr;
    node.text = Running(parts.text) ? parts.text : nullptr;
    node.hitTarget = (Running(parts.image) && parts.image->raycastTarget) ||
                     (Running(parts.text) && parts.text->raycastTarget);
    nodes.push_back(node);

    if (Running(parts.text)) parts.text->UpdateFit(*metrics, rect.Size());
    if (Running(parts.slider)) parts.slider->ApplyLayout();
    // A disabled control is refreshed too; only a destroyed one is passed over.
    if (parts.control && !parts.control->IsDestroyed()) parts.control->Refresh(inherited.interactable);
    // Pushed after the node was recorded, so a mask cuts its descendants but not its own element.
    // The clip is the screen box, so a rotated mask clips to its bounding box, and nested masks
    // intersect.
    if (Running(parts.mask)) {
        const Bounds2 own = rect.screenRect;
        clips.push_back(inherited.clip >= 0 ? clips[inherited.clip].Intersect(own) : own);
        inherited.clip = static_cast<int>(clips.size()) - 1;
    }
    const bool grouped = Running(parts.layoutGroup);
    // Runs before the loop so that the children are placed with what the group has just set.
    if (grouped) parts.layoutGroup->Arrange(rect);
    for (SceneObject* child : rect.Object().Children()) {
        if (child->IsDestroyed() || !child->ActiveInHierarchy()) continue;
        UIRect* childRect = child->GetComponent<UIRect>();
        // Skipping a child here drops its whole subtree from the pass.
        if (!childRect || !childRect->IsEnabled()) continue;
        Inherited next = inherited;
        next.placedByGroup = grouped && !childRect->ignoreLayout;
        Visit(*childRect, &rect, next);
    }
}

UIRect* UILayout::HitTest(glm::vec2 pixels) const {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const UINode& node = *it;
        if (!node.rect || !node.hitTarget || !node.blocksInput) continue;
        if (node.clip >= 0 && !clips[node.clip].Contains(pixels)) continue;
        UIRect& rect = *node.rect;
        // Nodes outlive changes made since the pass, so an element destroyed or deactivated in the
        // meantime is checked for here.
        if (rect.IsDestroyed() || !rect.Object().ActiveInHierarchy()) continue;
        if (rect.ContainsScreenPoint(pixels)) return &rect;
    }
    return nullptr;
}

// Must run before the element is freed, because the next Run writes through the rect pointers
// still in the list.
void UILayout::Forget(const UIRect& rect) {
    for (UINode& node : nodes)
        if (node.rect == &rect) node.rect = nullptr;
}

void UILayout::ForgetCanvas(const Canvas& gone) {
    for (UINode& node : nodes)
        if (node.canvas == &gone) {
            // The links are cleared now because the next Run can no longer reach this element once
            // its node is blanked.
            if (UIRect* rect = node.rect) {
                rect->laidOut = false;
                rect->canvas = nullptr;
                rect->parentRect = nullptr;
            }
            node.rect = nullptr;
            node.canvas = nullptr;
        }
}

} // namespace engine
