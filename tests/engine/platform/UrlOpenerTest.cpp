/*
 * Checks which addresses the opener lets through and what becomes of them when the system handler
 * is off. One test asks the static filter directly; the other installs an opener on an engine and
 * reads the outcome from the return value, the kept list and the log.
 */
#include "engine/platform/UrlOpener.h"
#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::UrlOpener;

TEST(UrlOpener, OnlyStoreAndWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // A known scheme alone is not enough: 'market:' and 'market//details' fail for want of the
    // full '://', and a space or line break further on refuses an address whose start is fine.
    const Case cases[] = {
        {"market://details?id=com.riversweep.game", true},
        {"https://example.org/river", true},
        {"itms-apps://apps.example/app/id1", true},
        {"http://example.org", false}, // in the clear
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"market:", false},
        {"market//details", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"MARKET://details?id=x", false}, // schemes are matched exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed);
    }
}

TEST(UrlOpener, WithoutTheSystemHandlerAnAddressIsLoggedAndKeptButARefusedOneIsNot) {
    engine::Engine host(true);
    testsupport::LogCapture log;
    UrlOpener& opener = UrlOpener::Install(host, false);
    // The second call passes the other flag, yet the opener goes on without the handler, as the
    // log line below shows.
    EXPECT_EQ(&UrlOpener::Install(host, true), &opener) << "a second install keeps the first";
    EXPECT_TRUE(opener.Open("market://details?id=com.riversweep.game"));
    EXPECT_FALSE(opener.Open("file:///tmp/x"));
    EXPECT_EQ(opener.Opened(), std::vector<std::string>{"market://details?id=com.riversweep.game"});
    EXPECT_EQ(log.Count("Open URL (not started in this run): market://details?id=com.riversweep.game"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Refused to open 'file:///tmp/x'"), 1);
    EXPECT_EQ(UrlOpener::Find(host), &opener);
}
