/*
 * Converts points between screen pixels, canvas space and an element's own frame, expresses sizes
 * and edges in anchor terms, and caches the components found on the same object. The geometry
 * comes from fields that UILayout writes, so tests and corners answer for the last pass, and a
 * setter's effect shows only after the next one.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

UIRect& UIRect::Create(SceneObject& parent, std::string name) {
    return parent.CreateChild(std::move(name)).AddComponent<UIRect>();
}

// The inverse of OffsetMin and OffsetMax: offsets 10 and -30 with pivot 0.5 give sizeDelta -40 and
// anchoredPosition 10 - 20 = -10.
void UIRect::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

void UIRect::FillParent(glm::vec2 insetMin, glm::vec2 insetMax) {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // Offsets grow up and to the right, so an inward inset at the top right has to be negated.
    SetOffsets(insetMin, -insetMax);
}

void UIRect::SetSize(glm::vec2 size) {
    // Anchors 0 and 1 in a parent 300 wide and a wanted 250 give -50; with equal anchors the
    // parent size drops out.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

std::array<glm::vec3, 4> UIRect::GetWorldCorners() const {
    const glm::vec2 local[4] = {
        localRect.min, {localRect.min.x, localRect.max.y}, localRect.max, {localRect.max.x, localRect.min.y}};
    std::array<glm::vec3, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec3(worldMatrix * glm::vec4(local[i], 0.0f, 1.0f));
    return out;
}

glm::vec3 UIRect::RectWorldCornersCenter() const {
    const auto corners = GetWorldCorners();
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

glm::vec2 UIRect::CanvasToLocal(glm::vec2 canvasPoint) const {
    return glm::vec2(glm::inverse(worldMatrix) * glm::vec4(canvasPoint, 0.0f, 1.0f));
}

glm::vec2 UIRect::ScreenToLocal(glm::vec2 pixels) const {
    // With no canvas the pixels are taken as canvas units unchanged.
    return CanvasToLocal(canvas ? canvas->ScreenToCanvas(pixels) : pixels);
}

bool UIRect::ContainsCanvasPoint(glm::vec2 canvasPoint) const {
    if (!canvasBounds.Contains(canvasPoint)) return false;
    return localRect.Contains(CanvasToLocal(canvasPoint));
}

bool UIRect::ContainsScreenPoint(glm::vec2 pixels) const {
    // The box test is a cheap rejection that spares the matrix inverse; a rotated element's box
    // also holds points outside it, which the exact test turns away.
    if (!screenRect.Contains(pixels)) return false;
    return localRect.Contains(ScreenToLocal(pixels));
}

// Compares the component list, order included, with the one seen last and searches again only on a
// difference. The returned pointers are borrowed from the object.
const UIRect::Parts& UIRect::RefreshParts() {
    const auto& components = Object().Components();
    bool same = components.size() == seenComponents.size();
    for (std::size_t i = 0; same && i < components.size(); ++i) {
        // The type is compared too: a component freed at the end of a frame and a new one of another type
        // could share the address.
        const Component* c = components[i].get();
        same = seenComponents[i].first == c && seenComponents[i].second == &typeid(*c);
    }
    if (same) return parts;
    seenComponents.clear();
    parts = Parts{};
    for (const auto& owned : components) {
        Component* c = owned.get();
        seenComponents.emplace_back(c, &typeid(*c));
        // The first match in component order wins, and one component can fill several slots when
        // its type derives from more than one of these.
        if (!parts.canvas) parts.canvas = dynamic_cast<Canvas*>(c);
        if (!parts.image) parts.image = dynamic_cast<Image*>(c);
        if (!parts.text) parts.text = dynamic_cast<Text*>(c);
        if (!parts.fader) parts.fader = dynamic_cast<GroupFader*>(c);
        if (!parts.mask) parts.mask = dynamic_cast<Mask*>(c);
        if (!parts.layoutGroup) parts.layoutGroup = dynamic_cast<LayoutGroup*>(c);
        if (!parts.safeArea) parts.safeArea = dynamic_cast<SafeArea*>(c);
        if (!parts.control) parts.control = dynamic_cast<Control*>(c);
        if (!parts.slider) parts.slider = dynamic_cast<Slider*>(c);
    }
    return parts;
}

void UIRect::OnCreate() {
    // Place compares against this on the first pass to tell a position set on purpose from the one
    // the object started with.
    positionAtCreation = glm::vec2(GetTransform().LocalPosition());
}

void UIRect::OnDestroy() {
    if (auto* router = GetEngine().GetSystem<PointerRouter>()) router->Forget(*this);
    laidOut = false;
}

} // namespace engine
