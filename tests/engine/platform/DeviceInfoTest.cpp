/*
 * Checks how locale codes map to a language and that an engine holds one shared device info
 * object.
 */
#include "engine/platform/DeviceInfo.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using engine::DeviceInfo;
using Language = DeviceInfo::Language;

TEST(DeviceInfo, LocalesMapToLanguages) {
    struct Case {
        const char* language;
        const char* region;
        Language expected;
    };
    // A language code is accepted in upper case too, as the row "DE" shows. The region matters for
    // zh: TW and HK give Traditional, CN Simplified, and no region plain Chinese.
    const Case cases[] = {
        {"en", "US", Language::English},
        {"DE", "", Language::German},
        {"pt", "BR", Language::Portuguese},
        {"zh", "TW", Language::ChineseTraditional},
        {"zh", "HK", Language::ChineseTraditional},
        {"zh", "CN", Language::ChineseSimplified},
        {"zh", "", Language::Chinese},
        {"ar", "EG", Language::Arabic},
        {"sv", "SE", Language::Other},
        {"", "", Language::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "_" + c.region);
        EXPECT_EQ(DeviceInfo::FromLocale(c.language, c.region), c.expected);
    }
}

TEST(DeviceInfo, InstallsOnceAndIsFound) {
    engine::Engine engine(true);
    // Find returns null until Install has run; a second Install hands back the existing object.
    EXPECT_EQ(DeviceInfo::Find(engine), nullptr);
    DeviceInfo& info = DeviceInfo::Install(engine);
    EXPECT_EQ(&DeviceInfo::Install(engine), &info);
    EXPECT_EQ(DeviceInfo::Find(engine), &info);
    EXPECT_EQ(info.platform, DeviceInfo::BuildPlatform());
}
