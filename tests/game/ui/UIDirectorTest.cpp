/*
 * Checks how the director switches panels, headers and popups, and how views are set up, fade and
 * take input. A small scene is filled with views that log their shows and hides; a test acts on
 * the director or on a view and then compares the calls, the visible views and the popup queue as
 * strings. Most tests call Start first, which runs the director's start-up frame and clears the
 * log, so only later calls are compared. Fade tests step frames of 1/60 s and read opacities and
 * finish events.
 */
#include "game/ui/UIDirector.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Keyboard.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "game/core/StaticHelper.h"
#include "game/ui/UIBuilder.h"
#include "tests/game/ui/UITestScene.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using game::UIBuilder;
using game::UIDirector;
using HeaderLocation = game::UIDirector::HeaderLocation;
using testsupport::EventRecorder;
using testsupport::LogCapture;
using uitest::UITestScene;

namespace {

using Log = std::vector<std::string>;

// Views that write their shows and hides into a shared log as "<object>.show" and "<object>.hide", and count
// their show animations.
class LoggedPanel : public game::UIPanel {
public:
    explicit LoggedPanel(Log& log) : log(log) {}
    // Shows without animation count too: the Menu entered at start-up already makes 1, so entering
    // it once more makes 2.
    int showAnimations = 0;
    void Show(bool with_animation) override {
        log.push_back(Object().name + ".show");
        UIPanel::Show(with_animation);
    }
    void Hide(bool with_animation) override {
        log.push_back(Object().name + ".hide");
        UIPanel::Hide(with_animation);
    }
    void ShowAnimation(bool with_animation) override {
        ++showAnimations;
        UIPanel::ShowAnimation(with_animation);
    }

private:
    // A reference to the scene's one log, so calls on different views keep their order relative to
    // each other.
    Log& log;
};

class LoggedPopup : public game::UIPopup {
public:
    explicit LoggedPopup(Log& log) : log(log) {}
    void Show(bool with_animation) override {
        log.push_back(Object().name + ".show");
        UIPopup::Show(with_animation);
    }
    void Hide(bool with_animation) override {
        // Logged before the base hide, which moves the queue on and shows the next popup within
        // the same call. Logging afterwards would turn "P.hide Q.show" into "Q.show P.hide".
        log.push_back(Object().name + ".hide");
        UIPopup::Hide(with_animation);
    }

private:
    Log& log;
};

class LoggedHeader : public game::UIHeader {
public:
    explicit LoggedHeader(Log& log) : log(log) {}
    // Tells a real show from an ignored one: Show is logged even for a header that is already
    // visible, but this count then stays as it was.
    int showAnimations = 0;
    void Show(bool with_animation, bool popover) override {
        log.push_back(Object().name + ".show");
        UIHeader::Show(with_animation, popover);
    }
    void Hide(bool with_animation) override {
        log.push_back(Object().name + ".hide");
        UIHeader::Hide(with_animation);
    }
    void ShowAnimation(bool with_animation) override {
        ++showAnimations;
        UIHeader::ShowAnimation(with_animation);
    }

private:
    Log& log;
};

// The director looks views up by type, so each view of the scene needs a type of its own. The
// inherited constructors let the builder pass the log through.
struct Menu : LoggedPanel {
    using LoggedPanel::LoggedPanel;
};
struct Play : LoggedPanel {
    using LoggedPanel::LoggedPanel;
};
struct Shop : LoggedPanel {
    using LoggedPanel::LoggedPanel;
};
// Is never built, so that looking up a panel by this type finds nothing.
struct Unregistered : LoggedPanel {
    using LoggedPanel::LoggedPanel;
};
struct PopupP : LoggedPopup {
    using LoggedPopup::LoggedPopup;
};
struct PopupQ : LoggedPopup {
    using LoggedPopup::LoggedPopup;
};
struct PopupR : LoggedPopup {
    using LoggedPopup::LoggedPopup;
};
// Has no view in the scene; the set-up error test adds one by hand to an object without a fader.
struct PopupZ : LoggedPopup {
    using LoggedPopup::LoggedPopup;
};
struct Coins : LoggedHeader {
    using LoggedHeader::LoggedHeader;
};
struct Gems : LoggedHeader {
    using LoggedHeader::LoggedHeader;
};
struct Progress : LoggedHeader {
    using LoggedHeader::LoggedHeader;
};
struct Timer : LoggedHeader {
    using LoggedHeader::LoggedHeader;
};

// Counts its frames, to show that a failing director leaves other components running.
class FrameCounter : public engine::Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// The game's screen set in miniature: panels Menu, Play, Shop; popups P, Q, R; headers Coins (left),
// Progress and Timer (center), Gems (right). Built by the game's builder.
class DirectorScene : public UITestScene {
public:
    // Member order matters here. The log and the director must exist before the views that are
    // built from them, and the builder calls fill the director's lists in this order, which the
    // expected call strings rely on, as in "Menu.hide Play.hide Shop.hide".
    Log log;
    UIDirector& director = AddDirector();
    Menu& menu = UIBuilder::Panel<Menu>(director, canvas.Object(), "Menu", log);
    Play& play = UIBuilder::Panel<Play>(director, canvas.Object(), "Play", log);
    Shop& shop = UIBuilder::Panel<Shop>(director, canvas.Object(), "Shop", log);
    Coins& coins = UIBuilder::Header<Coins>(director, HeaderLocation::LEFT, canvas.Object(), "Coins", log);
    Progress& progress =
        UIBuilder::Header<Progress>(director, HeaderLocation::CENTER, canvas.Object(), "Progress", log);
    Timer& timer = UIBuilder::Header<Timer>(director, HeaderLocation::CENTER, canvas.Object(), "Timer", log);
    Gems& gems = UIBuilder::Header<Gems>(director, HeaderLocation::RIGHT, canvas.Object(), "Gems", log);
    PopupP& p = UIBuilder::Popup<PopupP>(director, canvas.Object(), "P", log);
    PopupQ& q = UIBuilder::Popup<PopupQ>(director, canvas.Object(), "Q", log);
    PopupR& r = UIBuilder::Popup<PopupR>(director, canvas.Object(), "R", log);

    DirectorScene() {
        // Set before the first frame, in which the director chooses the panel to enter. A test can
        // still clear or change both before it calls Start.
        director.gameplayPanel = UIDirector::PanelType::Of<Play>();
        director.mainMenuPanel = UIDirector::PanelType::Of<Menu>();
    }
    // Runs the director's start-up and forgets what it logged.
    void Start(int levelIndex = 3) {
        // Must be stored before the frame, because start-up reads it: 0 leads to Play, the default
        // of 3 to Menu.
        StoreLevelIndex(levelIndex);
        engine.Frame();
        // Without this, the hides and the show of start-up would come first in Calls().
        log.clear();
    }
    // Lists the names in the fixed order of the array below, not in the order of showing or
    // drawing. A popup Q prepended over P therefore still reads "P Q".
    std::string Visible() const {
        std::string out;
        for (const game::UIView* view : std::initializer_list<const game::UIView*>{
                 &menu, &play, &shop, &coins, &progress, &timer, &gems, &p, &q, &r})
            if (view->IsVisible()) out += (out.empty() ? "" : " ") + view->Object().name;
        return out;
    }
    // Writes the queue head first, each name followed by "+" if it is to be shown with animation
    // and "-" if not, so "P+ Q-" is an animated P ahead of a still Q. An empty queue gives an
    // empty string.
    std::string Queue() const {
        std::string out;
        for (const auto& [popup, animated] : director.popupQueue)
            out += (out.empty() ? "" : " ") + popup->Object().name + (animated ? "+" : "-");
        return out;
    }
    std::string Calls() const {
        std::string out;
        for (const auto& line : log)
            out += (out.empty() ? "" : " ") + line;
        return out;
    }
};

} // namespace

TEST(UIDirector, StartUpSetsViewsUpHidesCenterHeadersAndPopupsAndEntersTheMenu) {
    DirectorScene s;
    s.Start(3);
    for (const game::UIView* view :
         std::initializer_list<const game::UIView*>{&s.menu, &s.play, &s.p, &s.coins}) {
        // Start-up links each view to the director and to the fader on its own object. The list
        // takes views of all three kinds, as each kind is kept in lists of its own.
        EXPECT_EQ(view->owner, &s.director);
        EXPECT_EQ(view->canvasGroup, view->Object().GetComponent<engine::GroupFader>());
    }
    // Left and right headers keep the state the scene gave them; the center ones and every popup are hidden.
    EXPECT_EQ(s.Visible(), "Menu Coins Gems");
    EXPECT_FLOAT_EQ(s.menu.canvasGroup->alpha, 1.0f);
}

TEST(UIDirector, FirstPanelFollowsTheStoredLevelIndex) {
    struct Case {
        const char* name;
        int storedIndex; // -1: no record stored
        const char* visiblePanels;
    };
    const Case cases[] = {
        {"first level: straight into play", 0, "Play"},
        {"later level: the menu", 3, "Menu"},
        {"fresh install: no record", -1, "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectorScene s;
        // For -1 nothing is stored, so that start-up meets a missing record and not a stored
        // value.
        if (c.storedIndex >= 0) s.StoreLevelIndex(c.storedIndex);
        s.engine.Frame();
        std::string panels;
        // Names are joined without a separator, so two visible panels would give "MenuPlay" and
        // fail the comparison as well.
        for (const game::UIPanel* panel : s.director.panels)
            if (panel->IsVisible()) panels += panel->Object().name;
        EXPECT_EQ(panels, c.visiblePanels);
        // Without a fade: fully shown in the first frame.
        const game::UIPanel* shown =
            s.director.GetPanel<Play>()->IsVisible() ? static_cast<game::UIPanel*>(&s.play) : &s.menu;
        EXPECT_FLOAT_EQ(shown->canvasGroup->alpha, 1.0f);
    }
}

TEST(UIDirector, StartUpWithoutEntryPanelsLeavesThePanelsAsBuilt) {
    DirectorScene s;
    s.director.gameplayPanel = {};
    s.director.mainMenuPanel = {};
    // Switching one panel off makes the state uneven: a start-up that hid or showed all panels
    // would change the expected string either way.
    s.shop.Object().SetActive(false);
    s.Start(0);
    EXPECT_EQ(s.Visible(), "Menu Play Coins Gems");
}

TEST(UIDirector, ViewWithoutFaderStopsTheStartUpWithTheErrorAndOnlyTheDirector) {
    LogCapture capture;
    DirectorScene s;
    FrameCounter& other = s.Scene().CreateObject("Other").AddComponent<FrameCounter>();
    // A panel registered between Play and Shop with no fader on its object.
    engine::UIRect& bare = engine::UIRect::Create(s.canvas.Object(), "Broken");
    // Added straight to a plain rect and not through the builder, which leaves the object without
    // a fader. It is of type Shop too, so the real Shop is the panel after it.
    Shop& broken = bare.Object().AddComponent<Shop>(s.log);
    s.director.panels.insert(s.director.panels.begin() + 2, &broken);
    s.StoreLevelIndex(3);
    // Three frames and not one: the error must be counted once although frames go on, and the
    // counter on the other object must reach 3.
    s.Frames(3);

    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "UI Panel Broken doesn't have canvas group."), 1)
        << capture.Dump();
    EXPECT_FALSE(s.director.IsEnabled());
    // Popups and the panels before it were set up; the rest were not, and no panel was entered.
    EXPECT_EQ(s.p.owner, &s.director);
    EXPECT_EQ(s.play.owner, &s.director);
    EXPECT_EQ(s.shop.owner, nullptr);
    EXPECT_EQ(s.coins.owner, nullptr);
    // Start was not used here, so nothing has cleared the log; its being empty shows that no view
    // was shown or hidden in these frames.
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(other.frames, 3);
    // A view left unset refuses shows and hides instead of failing on its missing fader.
    s.shop.Hide(true);
    // The Shop is still on screen as the scene built it, because the hide was refused and start-up
    // never reached the panel.
    EXPECT_TRUE(s.shop.IsVisible());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "UI Panel Shop was never set up by the director"), 1);
}

TEST(UIDirector, SetUpErrorNamesTheKindOfView) {
    struct Case {
        const char* kind;
        const char* message;
    };
    const Case cases[] = {{"popup", "UI Popup Bare doesn't have canvas group."},
                          {"header", "UI Header Bare doesn't have canvas group."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LogCapture capture;
        DirectorScene s;
        engine::SceneObject& bare = engine::UIRect::Create(s.canvas.Object(), "Bare").Object();
        // The view goes to the end of its list, behind those of the scene. The message takes its
        // kind from that list's sort of view and its name from the object.
        if (std::string(c.kind) == "popup")
            s.director.popups.push_back(&bare.AddComponent<PopupZ>(s.log));
        else
            s.director.headersRight.push_back(&bare.AddComponent<Timer>(s.log));
        s.engine.Frame();
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, c.message), 1) << capture.Dump();
    }
}

TEST(UIDirector, EnterPanelHidesEveryOtherPanelBeforeShowingTheOne) {
    DirectorScene s;
    s.Start();
    s.director.EnterPanel<Play>(false);
    // The Shop was hidden already and gets its hide all the same. Play is left out of the hiding
    // pass, though it stands between the two in the list, and is shown last.
    EXPECT_EQ(s.Calls(), "Menu.hide Shop.hide Play.show");
    EXPECT_EQ(s.Visible(), "Play Coins Gems");
}

TEST(UIDirector, EnteringTheVisiblePanelRestartsItsShowAndHidesTheOthersAgain) {
    DirectorScene s;
    s.Start();
    // Recording begins after start-up, so the events of the first hides and shows are not counted.
    EventRecorder events;
    events.Record(s.shop.OnHidden, "Shop.hidden");
    events.Record(s.menu.OnShown, "Menu.shown");
    s.director.EnterPanel<Menu>(true);
    // The opacity drops to 0 at once and the fade starts over after its delay.
    EXPECT_FLOAT_EQ(s.menu.canvasGroup->alpha, 0.0f);
    // One from start-up and one from entering the panel again.
    EXPECT_EQ(s.menu.showAnimations, 2);
    // 36 frames are 0.6 s, the 0.25 s wait plus the 0.35 s fade. The Shop's hide has no wait and
    // ends at frame 21, so its event is recorded before the Menu's.
    s.Frames(36);
    EXPECT_FLOAT_EQ(s.menu.canvasGroup->alpha, 1.0f);
    // The hidden Shop ran its whole hide again: another fade, deactivation and OnHidden.
    EXPECT_EQ(events.Entries(), (std::vector<std::string>{"Shop.hidden", "Menu.shown"}));
}

TEST(UIDirector, EnterPanelOfATypeWithNoViewHidesEverythingAndShowsNothing) {
    DirectorScene s;
    s.Start();
    EXPECT_EQ(s.director.GetPanel<Unregistered>(), nullptr);
    // With no view to leave out, the hiding pass reaches all three panels, and there is nothing to
    // show after it.
    s.director.EnterPanel<Unregistered>(false);
    EXPECT_EQ(s.Calls(), "Menu.hide Play.hide Shop.hide");
    EXPECT_EQ(s.Visible(), "Coins Gems");
}

TEST(UIDirector, ExitAllPanelsHidesEachInListOrder) {
    DirectorScene s;
    s.Start();
    s.director.ExitAllPanels(false);
    EXPECT_EQ(s.Calls(), "Menu.hide Play.hide Shop.hide");
}

TEST(UIDirector, HeadersSwitchPerLocation) {
    struct Case {
        const char* name;
        // A plain function pointer, which lambdas without captures convert to. Each row can so
        // name its header type as a template argument. In EnterHeader the second argument asks for
        // a popover and the third for animation, the reverse of the order in LoggedHeader::Show.
        void (*enter)(UIDirector&);
        const char* log;
        const char* visible;
    };
    const Case cases[] = {
        {"center only", [](UIDirector& d) { d.EnterHeader<Progress>(HeaderLocation::CENTER, false, false); },
         "Progress.show Timer.hide", "Menu Coins Progress Gems"},
        {"all: left, then right, then center",
         [](UIDirector& d) { d.EnterHeader<Progress>(HeaderLocation::ALL, false, false); },
         "Coins.hide Gems.hide Progress.show Timer.hide", "Menu Progress"},
        {"right: a type of another list hides the right one",
         [](UIDirector& d) { d.EnterHeader<Coins>(HeaderLocation::RIGHT, false, false); }, "Gems.hide",
         "Menu Coins"},
        {"left, already visible: untouched",
         [](UIDirector& d) { d.EnterHeader<Coins>(HeaderLocation::LEFT, false, false); }, "Coins.show",
         "Menu Coins Gems"},
        {"exit all: left, right, center", [](UIDirector& d) { d.ExitAllHeaders(false); },
         "Coins.hide Gems.hide Progress.hide Timer.hide", "Menu"},
        {"exit center", [](UIDirector& d) { d.ExitAllCenterHeaders(false); }, "Progress.hide Timer.hide",
         "Menu Coins Gems"},
        {"exit left", [](UIDirector& d) { d.ExitAllLeftHeaders(false); }, "Coins.hide", "Menu Gems"},
        {"exit right", [](UIDirector& d) { d.ExitAllRightHeaders(false); }, "Gems.hide", "Menu Coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectorScene s;
        s.Start();
        c.enter(s.director);
        // Headers do not hide the others first as panels do: entering Progress logs its show
        // before the hide of Timer. A type that a list does not hold hides that whole list, which
        // is why ALL with Progress also hides Coins and Gems.
        EXPECT_EQ(s.Calls(), c.log);
        EXPECT_EQ(s.Visible(), c.visible);
    }
}

TEST(UIDirector, VisibleHeaderIsNotShownAgain) {
    DirectorScene s;
    s.Start();
    s.director.EnterHeader<Progress>(HeaderLocation::CENTER, false, true);
    s.Frames(5);
    s.director.EnterHeader<Progress>(HeaderLocation::CENTER, false, true);
    EXPECT_EQ(s.progress.showAnimations, 1);
    // With the 5 frames above this makes 30, or 0.5 s, the full length of a header's fade. Had the
    // second call started the fade over, only 25 frames would have passed and the opacity would be
    // below 1.
    s.Frames(25);
    EXPECT_FLOAT_EQ(s.progress.canvasGroup->alpha, 1.0f);
}

TEST(UIDirector, PopoverAndPopupShowsBringTheViewToTheFront) {
    DirectorScene s;
    s.Start();
    // Can be taken once, since bringing a view to the front only reorders the canvas's children
    // and leaves their number unchanged.
    const int last = static_cast<int>(s.canvas.Object().Children().size()) - 1;
    // Without the popover flag the header keeps its place among the siblings.
    s.director.EnterHeader<Progress>(HeaderLocation::CENTER, false, false);
    EXPECT_LT(s.progress.Object().SiblingIndex(), last);
    s.director.EnterHeader<Timer>(HeaderLocation::CENTER, true, false);
    EXPECT_EQ(s.timer.Object().SiblingIndex(), last);
    // Timer holds the last place at this point, so the popup has to move past it.
    s.director.AppendPopup<PopupP>(false);
    EXPECT_EQ(s.p.Object().SiblingIndex(), last);
}

TEST(UIDirector, GetHeaderSearchesLeftThenRightThenCenter) {
    DirectorScene s;
    // A second Gems in the center list and one in the left list after Coins.
    Gems& centerGems =
        UIBuilder::Header<Gems>(s.director, HeaderLocation::CENTER, s.canvas.Object(), "Gems2", s.log);
    // The left list holds only Coins so far, so the right header is found before "Gems2" in the
    // center list.
    EXPECT_EQ(s.director.GetHeader<Gems>(), &s.gems);
    EXPECT_EQ(s.director.GetHeader<Timer>(), &s.timer);
    Gems& leftGems =
        UIBuilder::Header<Gems>(s.director, HeaderLocation::LEFT, s.canvas.Object(), "Gems3", s.log);
    // "Gems3" is now in the left list and wins over the right one, although it was added last.
    EXPECT_EQ(s.director.GetHeader<Gems>(), &leftGems);
    EXPECT_NE(&centerGems, &leftGems);
    EXPECT_EQ(s.director.GetPopup<PopupQ>(), &s.q);
    EXPECT_EQ(s.director.GetPopup<PopupZ>(), nullptr);
    EXPECT_EQ(s.director.GetPanel<Shop>(), &s.shop);
    EXPECT_EQ(s.director.GetView<Shop>(), &s.shop);
    EXPECT_EQ(s.director.GetView<PopupR>(), &s.r);
    EXPECT_EQ(s.director.GetView<Timer>(), &s.timer);
    // Every view matches the base type, so the result shows where the search begins: with the
    // first panel.
    EXPECT_EQ(s.director.GetView<game::UIView>(), &s.menu);
    EXPECT_EQ(s.director.GetView<Unregistered>(), nullptr);
}

// Each script step: "append X", "append X still" (without animation), "prepend X", "hide X", "close all";
// X is P, Q, R or Z (a popup type with no registered view). Hides run without animation.
TEST(UIDirector, PopupQueueFollowsItsScript) {
    struct Case {
        const char* name;
        std::vector<const char*> script;
        const char* queue; // head first, "+" animated, "-" not
        const char* visible;
        const char* log;
    };
    // The "close all" row traced: the popups are hidden in list order. P's hide drops P and shows
    // Q, Q's hide empties the queue, and R's hide finds nothing to drop. In the "hide R" row P
    // loses its entry without being hidden, so P and Q are both on screen.
    const Case cases[] = {
        {"append shows the head only", {"append P", "append Q"}, "P+ Q+", "Menu Coins Gems P", "P.show"},
        {"hiding the head shows the next",
         {"append P", "append Q", "hide P"},
         "Q+",
         "Menu Coins Gems Q",
         "P.show P.hide Q.show"},
        {"append of a queued popup keeps its entry and flag",
         {"append P", "append Q", "append P still"},
         "P+ Q+",
         "Menu Coins Gems P",
         "P.show"},
        {"prepend moves a queued entry to the head and shows it over the old head",
         {"append P", "append Q", "prepend Q"},
         "Q+ P+",
         "Menu Coins Gems P Q",
         "P.show Q.show"},
        {"closing the prepended popup leaves the old head on screen, not shown again",
         {"append P", "prepend Q", "hide Q"},
         "P+",
         "Menu Coins Gems P",
         "P.show Q.show Q.hide"},
        {"prepend of a popup far back",
         {"append P", "append Q", "append R", "prepend R"},
         "R+ P+ Q+",
         "Menu Coins Gems P R",
         "P.show R.show"},
        {"a hide drops the head even when it names another popup",
         {"append P", "append Q", "hide R"},
         "Q+",
         "Menu Coins Gems P Q",
         "P.show R.hide Q.show"},
        {"a hide on an empty queue", {"hide Q"}, "", "Menu Coins Gems", "Q.hide"},
        {"close all: each hide drops one head",
         {"append P", "append Q", "close all"},
         "",
         "Menu Coins Gems",
         "P.show P.hide Q.show Q.hide R.hide"},
        {"a type with no view is never queued", {"append Z", "prepend Z"}, "", "Menu Coins Gems", ""},
        {"prepend on an empty queue", {"prepend R still"}, "R-", "Menu Coins Gems R", "R.show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectorScene s;
        s.Start();
        for (const char* step : c.script) {
            std::istringstream words(step);
            std::string verb, which, still;
            words >> verb >> which >> still;
            // A step of two words leaves this string empty, which counts as animated.
            const bool animated = still != "still";
            if (verb == "close") {
                s.director.CloseAllPopups(false);
                continue;
            }
            game::UIPopup* views[] = {&s.p, &s.q, &s.r};
            if (verb == "hide") {
                // The hide is called on the view, not on the director, so it is the view's own
                // hide that moves the queue. Scripts may hide only P, Q or R, which give the
                // indices 0 to 2.
                views[which[0] - 'P']->Hide(false);
                continue;
            }
            const bool head = verb == "prepend";
            // The popup is chosen by template argument, fixed at compile time, so each letter
            // needs a call of its own.
            switch (which[0]) {
            case 'P':
                head ? s.director.PrependPopup<PopupP>(animated) : s.director.AppendPopup<PopupP>(animated);
                break;
            case 'Q':
                head ? s.director.PrependPopup<PopupQ>(animated) : s.director.AppendPopup<PopupQ>(animated);
                break;
            case 'R':
                head ? s.director.PrependPopup<PopupR>(animated) : s.director.AppendPopup<PopupR>(animated);
                break;
            default:
                head ? s.director.PrependPopup<PopupZ>(animated) : s.director.AppendPopup<PopupZ>(animated);
                break;
            }
        }
        EXPECT_EQ(s.Queue(), c.queue);
        EXPECT_EQ(s.Visible(), c.visible);
        EXPECT_EQ(s.Calls(), c.log);
        std::istringstream entries(c.queue);
        std::string entry;
        int expectedR = -1;
        // Derives the expected position from the queue string: in "R+ P+ Q+" it is 0, and without
        // an R it stays -1.
        for (int i = 0; entries >> entry; ++i)
            if (entry[0] == 'R' && expectedR < 0) expectedR = i;
        EXPECT_EQ(s.director.FindPopupInQueue(&s.r), expectedR);
    }
}

TEST(UIDirector, NextPopupShowsWhileTheClosingOneFadesOut) {
    DirectorScene s;
    s.Start();
    s.director.AppendPopup<PopupP>(false);
    s.director.AppendPopup<PopupQ>(true);
    s.p.Hide(true);
    s.Frames(10);
    // Both on screen: P on its way out, Q in its fade-in delay.
    EXPECT_TRUE(s.p.IsVisible());
    // Q could only get here because P left the queue when its hide began, not when its fade ended.
    EXPECT_TRUE(s.q.IsVisible());
    EXPECT_LT(s.p.canvasGroup->alpha, 1.0f);
    // Input changes over at once: P stops taking it while still visible, and Q takes it before its
    // fade-in has begun.
    EXPECT_FALSE(s.p.IsInteractable());
    EXPECT_TRUE(s.q.IsInteractable());
    // Brings the count to 21 frames, or 0.35 s, when P's fade-out ends and its object is switched
    // off.
    s.Frames(11);
    EXPECT_FALSE(s.p.IsVisible());
    EXPECT_TRUE(s.q.IsVisible());
    EXPECT_EQ(s.Queue(), "Q+");
}

TEST(UIDirector, FadesRunOnTheTweenLibraryFrameByFrame) {
    // Opacity after n frames of 1/60 s, with the library's default out-quad ease.
    const auto outQuad = [](float t) { return engine::EvaluateEase(engine::Ease::OutQuad, t); };
    struct Case {
        const char* name;
        void (*act)(UIDirector&);
        // Picks the view out of the scene, because each case builds its own and no row can hold a
        // pointer beforehand.
        game::UIView* (*view)(DirectorScene&);
        // Frames are counted from the action and must ascend, since only the difference to the
        // previous entry is stepped.
        std::vector<std::pair<int, float>> alphaAtFrame;
        int finishedAtFrame; // the frame whose tween step raises OnShown or OnHidden
    };
    // Frame 26 of the panel show, worked out: 26 / 60 is 0.433 s, which is 0.183 s into the fade
    // after the 0.25 s wait. Of 0.35 s that is t = 0.524, and out-quad turns it into an opacity of
    // about 0.77.
    const Case cases[] = {
        {"panel show: 0.25 s wait, then 0.35 s",
         [](UIDirector& d) { d.EnterPanel<Play>(true); },
         [](DirectorScene& s) -> game::UIView* { return &s.play; },
         {{1, 0.0f},
          {15, 0.0f},
          {26, outQuad((26 / 60.0f - 0.25f) / 0.35f)},
          {35, outQuad((35 / 60.0f - 0.25f) / 0.35f)},
          {36, 1.0f}},
         36},
        {"panel hide: 0.35 s at once",
         [](UIDirector& d) { d.EnterPanel<Play>(true); },
         [](DirectorScene& s) -> game::UIView* { return &s.menu; },
         {{1, 1.0f - outQuad(1 / 60.0f / 0.35f)}, {10, 1.0f - outQuad(10 / 60.0f / 0.35f)}, {21, 0.0f}},
         21},
        {"header show: 0.5 s at once",
         [](UIDirector& d) { d.EnterHeader<Progress>(HeaderLocation::CENTER, false, true); },
         [](DirectorScene& s) -> game::UIView* { return &s.progress; },
         {{1, outQuad(1 / 60.0f / 0.5f)}, {15, outQuad(0.5f)}, {30, 1.0f}},
         30},
        {"header hide: 0.5 s",
         [](UIDirector& d) { d.ExitAllLeftHeaders(true); },
         [](DirectorScene& s) -> game::UIView* { return &s.coins; },
         {{15, 1.0f - outQuad(0.5f)}, {30, 0.0f}},
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectorScene s;
        s.Start();
        game::UIView& view = *c.view(s);
        // Both events write here, as each case brings its view to just one of them. If neither
        // came it would stay 0, and the difference checked at the end would be negative.
        int finished = 0;
        engine::Subscription a =
            view.OnShown.Subscribe([&] { finished = static_cast<int>(s.engine.GetClock().FrameCount()); });
        engine::Subscription b =
            view.OnHidden.Subscribe([&] { finished = static_cast<int>(s.engine.GetClock().FrameCount()); });
        // The clock has already counted the start-up frame, so the finish is measured from here
        // and not from zero.
        const int start = static_cast<int>(s.engine.GetClock().FrameCount());
        c.act(s.director);
        int frame = 0;
        for (const auto& [at, alpha] : c.alphaAtFrame) {
            s.Frames(at - frame);
            frame = at;
            EXPECT_NEAR(view.canvasGroup->alpha, alpha, 1e-4f) << "after frame " << at;
        }
        EXPECT_EQ(finished - start, c.finishedAtFrame);
        // Each case ends at opacity 1 or 0, so 0.5 tells shown from hidden: a view that has faded
        // out must be inactive too.
        EXPECT_TRUE(view.IsVisible() == (view.canvasGroup->alpha > 0.5f));
    }
}

TEST(UIDirector, CrossedFadesCancelEachOthersFinish) {
    DirectorScene s;
    s.Start();
    EventRecorder events;
    events.Record(s.play.OnShown, "Play.shown");
    events.Record(s.menu.OnHidden, "Menu.hidden");
    // Play fades in, and is hidden again during its wait: it never reports shown.
    s.director.EnterPanel<Play>(true);
    // 5 frames are 0.083 s, inside both Play's 0.25 s wait and the Menu's 0.35 s fade-out.
    s.Frames(5);
    // Menu is shown again during its fade-out: it is not deactivated by it.
    s.director.EnterPanel<Menu>(true);
    // One second is longer than any fade begun here, so a finish that had not been cancelled would
    // have been recorded by now.
    s.Frames(60);
    EXPECT_EQ(s.Visible(), "Menu Coins Gems");
    EXPECT_FLOAT_EQ(s.menu.canvasGroup->alpha, 1.0f);
    EXPECT_EQ(events.Count("Play.shown"), 0);
    EXPECT_EQ(events.Count("Menu.hidden"), 0);
}

TEST(UIDirector, ShowAndHideStopTheViewsOwnTweens) {
    DirectorScene s;
    s.Start();
    int fired = 0;
    // The calls carry the views' own tween targets, so stopping a view's tweens by target takes
    // them along. Both are due after 0.5 s, within the 40 frames (0.67 s) stepped below.
    s.tweens.DelayedCall(0.5f, [&] { ++fired; }).SetTarget(s.menu.TweenTarget());
    s.tweens.DelayedCall(0.5f, [&] { ++fired; }).SetTarget(s.coins.TweenTarget());
    // Without animation as well, so the call must be stopped by the show itself and not by a new
    // fade.
    s.director.EnterPanel<Menu>(false);
    s.director.ExitAllLeftHeaders(false);
    s.Frames(40);
    // The panel's show stopped its call; a header's hide does not stop its own.
    EXPECT_EQ(fired, 1);
}

TEST(UIDirector, FadingOutPanelTakesNoTouches) {
    DirectorScene s;
    engine::Button& button = UIBuilder::RoundedButton(s.menu.Object(), "Go", "GO", {400.0f, 200.0f});
    int clicks = 0;
    engine::Subscription click = button.OnClick.Subscribe([&] { ++clicks; });
    std::vector<bool> overUI;
    // Keeps one entry per finger put down, in the order of the three taps: button, empty corner,
    // and the button's place again during the fade.
    engine::Subscription down =
        s.touch.OnFingerDown.Subscribe([&](const engine::Finger& f) { overUI.push_back(f.startedOverUI); });
    s.Start();
    s.engine.Frame();
    const glm::vec2 centre{540.0f, 960.0f};
    const glm::vec2 empty{100.0f, 100.0f};

    s.Tap(centre);
    EXPECT_EQ(clicks, 1);
    s.Tap(empty);

    s.director.EnterPanel<Play>(true);
    s.engine.Frame();
    // Still drawn, on its way out, but it no longer blocks or takes touches.
    EXPECT_TRUE(s.menu.IsVisible());
    // One frame into the 0.35 s fade the opacity is still about 0.91, so low opacity cannot be
    // what keeps the touch away.
    EXPECT_GT(s.menu.canvasGroup->alpha, 0.5f);
    // Null also means that the incoming Play has nothing at this point that would take the touch.
    EXPECT_EQ(s.router.HitTest(UITestScene::Px(centre)), nullptr);
    s.Tap(centre);
    EXPECT_EQ(clicks, 1);
    // The finger that started on the button counted as over the interface; the others did not.
    EXPECT_EQ(overUI, (std::vector<bool>{true, false, false}));
}

TEST(UIDirector, BackKeyAndEscapeReachTheDirector) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int raised;
    };
    const Case cases[] = {
        {"escape", {engine::Keyboard::ESCAPE}, 1},
        {"back button", {engine::Keyboard::BACK}, 1},
        {"both in one frame", {engine::Keyboard::BACK, engine::Keyboard::ESCAPE}, 1},
        {"another key", {engine::Keyboard::SPACE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectorScene s;
        s.Start();
        int raised = 0;
        engine::Subscription back = s.director.OnBackPressed.Subscribe([&] { ++raised; });
        // All keys of a case go in before the next frame, so back and escape reach the director
        // together and must raise the event once.
        for (int key : c.keys)
            s.Key(key);
        // A second frame would reveal a press that is raised again after its own frame.
        s.Frames(2);
        EXPECT_EQ(raised, c.raised);
        // Nothing happens on screen by default.
        EXPECT_EQ(s.Visible(), "Menu Coins Gems");
    }
}
