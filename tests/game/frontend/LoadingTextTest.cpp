// The loading caption: base text, then one, two and three dots, round and round, in game time.
#include <gtest/gtest.h>

#include "game/frontend/LoadingText.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiText.h"

using namespace tr;

TEST(LoadingTextTest, CaptionCyclesThroughTheDotsAndHoldsWhilePaused) {
    struct Case {
        std::string base;
        std::vector<std::string> want; // after each half second
    };
    const Case cases[] = {
        {"Loading", {"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."}},
        {"", {"", ".", "..", "...", "", "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        Engine engine;
        Entity* e = engine.newScene("Menu").createEntity("Caption");
        e->setActive(false, false);
        auto* text = e->add<UiText>();
        text->setText("as set");
        auto* loading = e->add<LoadingText>();
        loading->textObject = text;
        loading->waitTime = 0.5f;
        loading->textString = c.base;
        e->setActive(true, false);
        engine.frame(0.f); // starts: the first wait begins at time 0
        EXPECT_EQ(text->text, "as set") << "the first stage leaves the caption as the scene set it";
        for (const std::string& want : c.want) {
            engine.frame(0.5f);
            EXPECT_EQ(text->text, want);
        }
        const std::string held = text->text;
        engine.setTimeScale(0.f);
        for (int i = 0; i < 10; ++i) engine.frame(0.5f);
        EXPECT_EQ(text->text, held) << "a paused game holds the caption";
    }
}
