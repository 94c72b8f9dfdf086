/*
 * Assembles screen parts by layering small builders: each makes a child rect under the given
 * parent, adds components and returns a reference for the caller to adjust or place. Richer parts
 * reuse simpler ones, so a held button is a pressable button, which is a rounded button, and bars
 * and coins are made of boxes. A change to a basic builder therefore reaches the parts built on
 * it. Pointer behaviour is settled here as well: labels and boxes let touches through, while a
 * backdrop takes them.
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
#include "game/ui/UIButtonScaleAnim.h"

namespace game {

engine::Canvas& UIBuilder::Canvas(engine::Scene& scene, std::string name, int sortOrder) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, std::move(name));
    canvas.referenceResolution = {1080.0f, 1920.0f};
    // Every portrait phone gets at least the reference's room both ways; layouts anchor to the edges they
    // belong to, so a taller or wider screen spreads them rather than squeezing them.
    canvas.scaleMode = engine::Canvas::ScaleMode::Expand;
    canvas.sortOrder = sortOrder;
    return canvas;
}

void UIBuilder::RegisterHeader(UIDirector& director, UIDirector::HeaderLocation location, UIHeader& header) {
    // A null list means the location does not name a single list. The header has been built by
    // then and stays in the scene, but the director does not get it.
    if (auto* list = director.HeaderList(location)) {
        list->push_back(&header);
        return;
    }
    engine::Log::Error("UIBuilder: header " + header.Object().name +
                       " needs one location (left, center or right); it is not registered.");
}

engine::GroupFader& UIBuilder::FadeGroup(engine::SceneObject& parent, std::string name) {
    engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
    rect.FillParent();
    // The fader's object is the full-size child itself; View adds the view to that same object, so
    // the view and its fader sit together.
    return rect.Object().AddComponent<engine::GroupFader>();
}

engine::Button& UIBuilder::RoundedButton(engine::SceneObject& parent, std::string name, std::string label,
                                         glm::vec2 size) {
    engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
    // The maximum is taken per axis: {600, 100} becomes {600, 144}, and {600, 180} is unchanged.
    rect.sizeDelta = glm::max(size, glm::vec2(MIN_TOUCH_TARGET));
    auto& back = rect.Object().AddComponent<engine::Image>();
    back.color = BUTTON_COLOR;
    back.cornerRadius = BUTTON_CORNER_RADIUS;
    auto& button = rect.Object().AddComponent<engine::Button>();
    engine::UIRect& labelRect = engine::UIRect::Create(rect.Object(), "Label");
    // Keeps the text off the rounded edge: 24 units at the sides and 12 above and below leave
    // 552x156 in a 600x180 button.
    labelRect.FillParent({24.0f, 12.0f}, {24.0f, 12.0f});
    auto& text = labelRect.Object().AddComponent<engine::Text>();
    text.text = std::move(label);
    text.font = FONT;
    text.color = TEXT_COLOR;
    text.outlineColor = OUTLINE_COLOR;
    text.outlineWidth = LABEL_OUTLINE;
    // The text shrinks from 64 towards 24 to fit on its single line, so a long label does not need
    // a wider button.
    text.autoFit = true;
    text.minSize = 24.0f;
    text.maxSize = BUTTON_FONT_SIZE;
    text.wrap = false;
    return button;
}

engine::Button& UIBuilder::PressableButton(engine::SceneObject& parent, std::string name, std::string label,
                                           glm::vec2 size, glm::vec4 color) {
    engine::Button& button = RoundedButton(parent, std::move(name), std::move(label), size);
    // RoundedButton puts the Image on the button's own object, so the lookup finds it; the default
    // colour is replaced here.
    button.Object().GetComponent<engine::Image>()->color = color;
    button.Object().AddComponent<UIButtonScaleAnim>();
    return button;
}

UIBuilder::HeldButton UIBuilder::ButtonInHolder(engine::SceneObject& parent, std::string holderName,
                                                std::string name, std::string label, glm::vec2 size,
                                                float fontSize, glm::vec4 color) {
    engine::UIRect& holder = engine::UIRect::Create(parent, std::move(holderName));
    // The same size goes to the holder and the button, but the button has the touch minimum
    // applied; the two match when both axes are at least 144.
    holder.sizeDelta = size;
    engine::Button& button = PressableButton(holder.Object(), std::move(name), std::move(label), size, color);
    // Caps the fitted size only. The lower bound of 24 from RoundedButton stays, so fontSize
    // should not be under it.
    if (auto* text = button.Object().GetComponentInChildren<engine::Text>()) text->maxSize = fontSize;
    return {holder, button};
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
    // Lets a touch on the text reach whatever is underneath, such as a box's surroundings or the
    // 3D view.
    label.raycastTarget = false;
    return label;
}

engine::Text& UIBuilder::FittedLabel(engine::SceneObject& parent, std::string name, std::string text,
                                     glm::vec2 size, float fontSize) {
    engine::Text& label = Label(parent, std::move(name), std::move(text), size, fontSize);
    label.autoFit = true;
    label.maxSize = fontSize;
    // The lower bound follows the wanted size: a 110 label may shrink to 44, and a 150 title to
    // 60.
    label.minSize = fontSize * 0.4f;
    label.wrap = false;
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

engine::Image& UIBuilder::Backdrop(engine::SceneObject& parent, std::string name, glm::vec4 color) {
    engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
    rect.FillParent();
    auto& image = rect.Object().AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = true;
    return image;
}

UIBuilder::BarParts UIBuilder::FillBar(engine::SceneObject& parent, std::string trackName,
                                       std::string fillName, glm::vec2 size, glm::vec4 trackColor,
                                       glm::vec4 fillColor, float inset) {
    // Half the height as radius gives round ends: a bar 40 high gets 20.
    engine::Image& track = Box(parent, std::move(trackName), size, trackColor, size.y / 2);
    // The size is zero because FillParent below stretches the fill over the track. Its radius
    // follows its own height: with an inset of 4 in a bar 40 high, (40 - 8) / 2 = 16. The inset
    // must stay under half the height.
    engine::Image& fill =
        Box(track.Object(), std::move(fillName), glm::vec2(0.0f), fillColor, (size.y - 2 * inset) / 2);
    RectOf(fill).FillParent(glm::vec2(inset), glm::vec2(inset));
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    // Starts empty; the owner moves the bar afterwards through SetFillAmount, from 0 to 1.
    fill.SetFillAmount(0.0f);
    return {track, fill};
}

engine::Image& UIBuilder::CoinIcon(engine::SceneObject& parent, float size) {
    engine::Image& coin = Box(parent, "CoinIcon", glm::vec2(size), COIN_COLOR, size / 2);
    // The radius factor is half the size factor, which keeps the inner shape a disc: a coin of 100
    // has an inner disc 62 across with radius 31.
    Box(coin.Object(), "Rim", glm::vec2(size * 0.62f), COIN_RIM_COLOR, size * 0.31f);
    return coin;
}

void UIBuilder::Pin(engine::UIRect& rect, glm::vec2 anchor, glm::vec2 offset) {
    // Using the anchor as the pivot puts matching points together: {0.5, 1} with {0, -70} hangs
    // the element's top centre 70 units below the parent's.
    Pin(rect, anchor, offset, anchor);
}

void UIBuilder::Pin(engine::UIRect& rect, glm::vec2 anchor, glm::vec2 offset, glm::vec2 pivot) {
    // Both anchors on one point, so the element does not stretch with its parent and keeps the
    // size it was given.
    rect.SetAnchors(anchor, anchor);
    rect.pivot = pivot;
    rect.anchoredPosition = offset;
}

engine::UIRect& UIBuilder::RectOf(const engine::Component& component) {
    // The component's object must have a UIRect, as the result is dereferenced without a check;
    // elements made by these builders do.
    return *component.Object().GetComponent<engine::UIRect>();
}

BannerStrip& UIBuilder::Banner(engine::Scene& scene) {
    // A separate canvas lets the strip be ordered above canvases made with the default order of 0,
    // whatever order the screens are built in.
    engine::Canvas& canvas = Canvas(scene, "BannerCanvas", BANNER_SORT_ORDER);
    engine::UIRect& rect = engine::UIRect::Create(canvas.Object(), "Banner");
    return rect.Object().AddComponent<BannerStrip>();
}

float UIBuilder::BottomReserve() {
    // Includes one margin, so content placed at this height keeps 48 units of space above the
    // strip.
    return BannerStrip::HEIGHT + MARGIN;
}

} // namespace game
