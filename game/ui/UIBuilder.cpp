/*
 * Assembles interface elements out of engine components and hands them back by reference, so
 * callers can adjust position or colour afterwards. An element gets a rect under the given parent,
 * is sized or stretched, then receives the components that give it its role. No state is held
 * between calls beyond the shared constants. Views made by the header's templates reach the
 * director only through its lists, which it walks once for set-up before its first frame, so
 * registration has to come before that.
 */
#include "game/ui/UIBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/ui/BannerStrip.h"

namespace game {

engine::Canvas& UIBuilder::Canvas(engine::Scene& scene, std::string name, int sortOrder) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, std::move(name));
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortOrder = sortOrder;
    return canvas;
}

void UIBuilder::RegisterHeader(UIDirector& director, UIDirector::HeaderLocation location, UIHeader& header) {
    // HeaderList returns null for ALL. The header then still exists and goes back to the caller,
    // but the director does not set it up, show it or hide it, since it works from its lists.
    if (auto* list = director.HeaderList(location)) {
        list->push_back(&header);
        return;
    }
    engine::Log::Error("UIBuilder: header " + header.Object().name +
                       " needs one location (left, center or right); it is not registered.");
}

engine::Button& UIBuilder::RoundedButton(engine::SceneObject& parent, std::string name, std::string label,
                                         glm::vec2 size) {
    engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
    // Grows each axis on its own: {600, 100} becomes {600, 144}.
    rect.sizeDelta = glm::max(size, glm::vec2(MIN_TOUCH_TARGET));
    auto& back = rect.Object().AddComponent<engine::Image>();
    back.color = BUTTON_COLOR;
    back.cornerRadius = BUTTON_CORNER_RADIUS;
    auto& button = rect.Object().AddComponent<engine::Button>();
    engine::UIRect& labelRect = engine::UIRect::Create(rect.Object(), "Label");
    labelRect.FillParent({24.0f, 12.0f}, {24.0f, 12.0f});
    auto& text = labelRect.Object().AddComponent<engine::Text>();
    text.text = std::move(label);
    text.font = FONT;
    text.color = TEXT_COLOR;
    text.outlineColor = OUTLINE_COLOR;
    text.outlineWidth = LABEL_OUTLINE;
    // The font size is fitted between 24 and 64; with wrapping off, a long label shrinks on its
    // one line.
    text.autoFit = true;
    text.minSize = 24.0f;
    text.maxSize = BUTTON_FONT_SIZE;
    text.wrap = false;
    return button;
}

engine::Text& UIBuilder::Label(engine::SceneObject& parent, std::string name, std::string text,
                               glm::vec2 size, float fontSize) {
    engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
    rect.sizeDelta = size;
    auto& label = rect.Object().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.font = FONT;
    label.fontSize = fontSize;
    label.color = TEXT_COLOR;
    label.outlineColor = OUTLINE_COLOR;
    label.outlineWidth = LABEL_OUTLINE;
    label.raycastTarget = false;
    return label;
}

engine::UIRect& UIBuilder::SafeFrame(engine::SceneObject& parent, std::string name) {
    engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
    rect.FillParent();
    rect.Object().AddComponent<engine::SafeArea>();
    return rect;
}

engine::Image& UIBuilder::Box(engine::SceneObject& parent, std::string name, glm::vec2 size, glm::vec4 color,
                              float cornerRadius) {
    engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
    rect.sizeDelta = size;
    auto& image = rect.Object().AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = false;
    return image;
}

void UIBuilder::Pin(engine::UIRect& rect, glm::vec2 anchor, glm::vec2 offset) {
    // Equal anchors keep the rect at its own size instead of stretching it with the parent. Anchor
    // {0.5, 1} with offset {0, -48} centres it horizontally with its top edge 48 units below the
    // parent's top.
    rect.SetAnchors(anchor, anchor);
    rect.pivot = anchor;
    rect.anchoredPosition = offset;
}

BannerStrip& UIBuilder::Banner(engine::Scene& scene) {
    engine::Canvas& canvas = Canvas(scene, "BannerCanvas", BANNER_SORT_ORDER);
    engine::UIRect& rect = engine::UIRect::Create(canvas.Object(), "Banner");
    return rect.Object().AddComponent<BannerStrip>();
}

} // namespace game
