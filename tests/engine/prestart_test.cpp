// Engine calls made before initEngine, as a global's constructor would make them: no GL function is loaded yet.
#include <gtest/gtest.h>

#include "lumetra.h"

namespace {

// A font asked for before start-up gets its failure line and nothing else: no size, no glyphs, no GL call.
TEST(BeforeStartUp, LoadFontOnlyPrintsItsFailureLine) {
    ASSERT_FALSE(isEngineInitialized());
    struct Case { const char* what; bool freeTypeStarted; };
    const Case cases[] = {{"FreeType not started", false}, {"FreeType started on its own", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ftLibrary = nullptr;
        if (c.freeTypeStarted) initFreeType();
        fonts.erase("early");
        fontSizes.erase("early");
        testing::internal::CaptureStdout();
        loadFont("res/fonts/Arial.ttf", "early", 48, 255);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load font early\n");
        EXPECT_EQ(fonts.count("early"), 0u);
        EXPECT_EQ(fontSizes.count("early"), 0u);
        if (ftLibrary != nullptr) FT_Done_FreeType(ftLibrary);
        ftLibrary = nullptr;
    }
}

}  // namespace
