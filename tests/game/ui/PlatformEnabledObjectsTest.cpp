/*
 * Checks a component that switches two scene objects on or off by platform: the first is active on
 * Android alone, the second on iOS alone, and on desktop both are off. The platform is set before
 * the first frame because the rule is applied during that frame.
 */
#include "game/ui/PlatformEnabledObjects.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceInfo.h"
#include "tests/game/ui/UITestScene.h"

#include <gtest/gtest.h>

using Platform = engine::DeviceInfo::Platform;
using uitest::UITestScene;

TEST(PlatformEnabledObjects, KeepsEachObjectOnItsOwnSystem) {
    struct Case {
        const char* name;
        Platform platform;
        bool android;
        bool ios;
    };
    const Case cases[] = {
        {"Android", Platform::Android, true, false},
        {"iOS", Platform::IOS, false, true},
        {"desktop", Platform::Desktop, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UITestScene s;
        engine::DeviceInfo& device = engine::DeviceInfo::Install(s.engine);
        device.platform = c.platform;
        engine::SceneObject& android = s.canvas.Object().CreateChild("StoreBadgeAndroid");
        engine::SceneObject& ios = s.canvas.Object().CreateChild("StoreBadgeIOS");
        engine::SceneObject& other = s.canvas.Object().CreateChild("Other");
        auto& objects = other.AddComponent<game::PlatformEnabledObjects>();
        objects.android = &android;
        objects.ios = &ios;
        s.engine.Frame();
        EXPECT_EQ(android.ActiveSelf(), c.android);
        EXPECT_EQ(ios.ActiveSelf(), c.ios);
        // Check() applies the rule again.
        android.SetActive(!c.android);
        // The object has just been put in the wrong state, off for Android and on for the other
        // two, so Check() must work in both directions.
        objects.Check();
        EXPECT_EQ(android.ActiveSelf(), c.android);
    }
}

TEST(PlatformEnabledObjects, UnsetObjectsAreLeftAlone) {
    UITestScene s;
    engine::SceneObject& holder = s.canvas.Object().CreateChild("Holder");
    // Neither object is assigned; the frame must pass without using them and leave the holder
    // active.
    holder.AddComponent<game::PlatformEnabledObjects>();
    s.engine.Frame();
    EXPECT_TRUE(holder.ActiveSelf());
}
