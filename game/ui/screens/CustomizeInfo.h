// The area under the customize screen's pages: for the current page, the view of its kind (the coin view
// with the random-unlock button and the next price, the all-unlocked view of a coin page with nothing left
// to buy, the coming-soon view). A view pops in (scale 0 to 1, out-elastic) when the page's kind changes;
// moving between two pages of the same kind keeps the open view and its price. The coin view's price is the
// text at "Button/CoinHolder/Value" under the view's root. The floating "NOT ENOUGH COINS" rises from the
// coin view.
// Hooks: none; the unlock button calls CoinPageUnlockRandom. Peers: FloatingErrorText (the template's),
// UnlockSystem::Page (the price), TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "game/customize/UnlockSystem.h"

#include <vector>

namespace engine {
class GroupFader;
class UIRect;
} // namespace engine

namespace game {

class CustomizeInfo : public engine::Component {
public:
    using UNLOCK_TYPE = UnlockSystem::UNLOCK_TYPE;

    static constexpr const char* NOT_ENOUGH_COINS = "NOT ENOUGH COINS";
    static constexpr const char* VALUE_PATH = "Button/CoinHolder/Value";
    static constexpr const char* PRICE_FORMAT = "{0}";
    static constexpr float POP_DURATION = 0.25f;
    static constexpr float POP_DELAY = 0.05f;
    static constexpr float POP_AMPLITUDE = 1.0f;
    static constexpr float POP_PERIOD = 0.65f;

    // A view's fader and rectangle belong to its one root object.
    struct InfoView {
        engine::GroupFader* canvas = nullptr;
        engine::UIRect* rect = nullptr;
        UNLOCK_TYPE type = UNLOCK_TYPE::Blocked;
    };

    // The floating error text's template; its root carries a FloatingErrorText.
    engine::Template prefabFloatingErrorText;
    std::vector<InfoView> views;
    // Its type must differ from those of `views`.
    InfoView allUnlocked;
    const InfoView* lastOpen = nullptr;
    engine::Event<> OnCoinPageUnlockRandom;

    // `allUnlocked` for a coin page without locked skins, else the first view of that type; null if none.
    const InfoView* GetView(UNLOCK_TYPE type, int lockedCount) const;
    void EnterView(UNLOCK_TYPE type, const UnlockSystem::Page& pageData, bool with_animation);
    void ShowView(const InfoView& view, bool with_animation);
    void HideAllExcept(const InfoView& view, bool with_animation);
    void HideView(const InfoView& view, bool with_animation);
    void UpdateCoinView(const UnlockSystem::Page& data);
    void UpdateCurrentView(const UnlockSystem::Page& pageData);
    // The open view is the coin view.
    bool CoinViewOpen() const;
    void SpawnErrorText(UNLOCK_TYPE type);
    void CoinPageUnlockRandom();

    // The purchases made on `page`: its unlocked skins but the starter, which every player owns without
    // paying. Purchase k costs the page's price k, so the first price is the first purchase's.
    static int PurchaseCount(const UnlockSystem::Page& page);
    // The price of the next purchase on `page`; -1 when it has none.
    static int NextPrice(const UnlockSystem::Page& page);
};

} // namespace game
