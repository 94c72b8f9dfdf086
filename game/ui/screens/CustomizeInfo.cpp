/*
 * Decides which info view is on screen and keeps the coin price in it current. EnterView drives a
 * change: GetView picks the view, ShowView reveals it, HideAllExcept switches off the rest.
 * `lastOpen` then tells later calls what is open; it points at `allUnlocked` or into `views`, so
 * that vector must not change once a view has been entered.
 */
#include "game/ui/screens/CustomizeInfo.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/boat/BoatVisualData.h"
#include "game/core/StaticHelper.h"
#include "game/ui/FloatingErrorText.h"

#include <fmt/format.h>

namespace game {

const CustomizeInfo::InfoView* CustomizeInfo::GetView(UNLOCK_TYPE type, int lockedCount) const {
    // Callers that want the coin view itself, whatever the page holds, pass a count of 1 to get
    // past this line.
    if (type == UNLOCK_TYPE::Coins && lockedCount <= 0) return &allUnlocked;
    for (const InfoView& view : views)
        if (view.type == type) return &view;
    return nullptr;
}

void CustomizeInfo::EnterView(UNLOCK_TYPE type, const UnlockSystem::Page& pageData, bool with_animation) {
    const InfoView* view = GetView(type, pageData.GetLockedCount());
    if (!view) return;
    // Kinds are compared, not addresses. When the last locked skin of a coin page goes, GetView
    // returns `allUnlocked`, whose kind differs, so the change still passes.
    if (lastOpen && lastOpen->type == view->type) return;
    ShowView(*view, with_animation);
    HideAllExcept(*view, with_animation);
    lastOpen = view;
    if (view->type == UNLOCK_TYPE::Coins) UpdateCoinView(pageData);
}

void CustomizeInfo::ShowView(const InfoView& view, bool with_animation) {
    if (view.canvas) view.canvas->Object().SetActive(true);
    if (!view.rect) return;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    engine::Transform& transform = view.rect->GetTransform();
    // A pop still running on this transform would go on overwriting the scale set below.
    if (tweens) tweens->KillTarget(&transform);
    if (!with_animation || !tweens) {
        transform.SetLocalScale(glm::vec3(1.0f));
        return;
    }
    // Set now because the tween starts only after POP_DELAY; otherwise the view would show at its
    // old scale until then.
    transform.SetLocalScale(glm::vec3(0.0f));
    tweens->Scale(transform, 1.0f, POP_DURATION)
        .SetEase(engine::Ease::OutElastic, POP_AMPLITUDE, POP_PERIOD)
        .SetDelay(POP_DELAY)
        .TieTo(view.rect->Object());
}

void CustomizeInfo::HideAllExcept(const InfoView& view, bool) {
    for (const InfoView& other : views)
        if (other.type != view.type) HideView(other, false);
    // `allUnlocked` is not in `views`, so the loop misses it. The address test needs `view` to be
    // the member itself, not a copy.
    if (&view != &allUnlocked) HideView(allUnlocked, false);
}

void CustomizeInfo::HideView(const InfoView& view, bool) {
    if (view.rect) view.rect->Object().SetActive(false);
}

int CustomizeInfo::PurchaseCount(const UnlockSystem::Page& page) {
    const UnlockSystem* unlocks = StaticHelper::unlockSystem;
    const UnlockSystem::Item starter = unlocks ? unlocks->starter : nullptr;
    // The starter is subtracted only if it is on this page and unlocked. With 4 unlocked skins
    // including it, the result is 3, and NextPrice asks for the price at index 3.
    const bool freeStarter =
        starter && page.FindIterator(starter.get()) >= 0 && unlocks->IsItemUnlocked(starter->name);
    return page.GetUnlockedCount() - (freeStarter ? 1 : 0);
}

int CustomizeInfo::NextPrice(const UnlockSystem::Page& page) {
    return page.GetRequirement0ByIterator(PurchaseCount(page));
}

void CustomizeInfo::UpdateCoinView(const UnlockSystem::Page& data) {
    const int price = NextPrice(data);
    const InfoView* view = GetView(UNLOCK_TYPE::Coins, 1);
    engine::SceneObject* value = view && view->rect ? view->rect->Object().Find(VALUE_PATH) : nullptr;
    if (!value) {
        engine::Log::Warning("[UpdateCoinView()] value not found");
        return;
    }
    auto* text = value->GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Warning("[UpdateCoinView()] value doesn't have text component");
        return;
    }
    text->text = fmt::format("{0}", price);
}

void CustomizeInfo::UpdateCurrentView(const UnlockSystem::Page& pageData) {
    if (CoinViewOpen()) UpdateCoinView(pageData);
}

bool CustomizeInfo::CoinViewOpen() const {
    return lastOpen && lastOpen != &allUnlocked && lastOpen->type == UNLOCK_TYPE::Coins;
}

void CustomizeInfo::SpawnErrorText(UNLOCK_TYPE type) {
    if (type != UNLOCK_TYPE::Coins || !prefabFloatingErrorText.IsValid()) return;
    const InfoView* coinView = GetView(UNLOCK_TYPE::Coins, 1);
    engine::SceneObject& object = prefabFloatingErrorText.Instantiate(Object());
    // The text hangs under this component's object, not under the coin view, so it copies that
    // view's anchors and position to start there.
    if (auto* rect = object.GetComponent<engine::UIRect>(); rect && coinView && coinView->rect) {
        const engine::UIRect& from = *coinView->rect;
        rect->SetAnchors(from.anchorMin, from.anchorMax);
        rect->anchoredPosition = from.anchoredPosition;
    }
    if (auto* text = object.GetComponent<FloatingErrorText>()) text->SetText(NOT_ENOUGH_COINS);
}

void CustomizeInfo::CoinPageUnlockRandom() {
    if (OnCoinPageUnlockRandom.HasSubscribers()) OnCoinPageUnlockRandom.Raise();
}

} // namespace game
