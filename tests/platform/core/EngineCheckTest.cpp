// Mistakes in code that calls the engine: debug and sanitizer builds stop at them, release builds
// warn once and leave the scene as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace tr;

namespace {

// Makes one mistake per case on a small scene and checks how the engine answers. In a checked
// build the act must end the process with the engine's message; otherwise it must return, raise
// the failure count by exactly one and leave the tree as built. Each case gets its own engine, so
// no mistake touches the next one's scene.
class Plain : public Behaviour {
    TR_COMPONENT_TYPE(Plain)
};

TEST(EngineCheck, MistakesStopCheckedBuildsAndLeaveTheSceneAloneInRelease) {
    struct Case {
        const char* what;
        std::function<void(Entity& a, Entity& child, Entity& other)> act;
    };
    const Case cases[] = {
        {"a tree hung from its own child", [](Entity& a, Entity& child, Entity&) { a.setParent(&child); }},
        {"a tree hung from itself", [](Entity& a, Entity&, Entity&) { a.setParent(&a); }},
        {"another entity's component removed",
         [](Entity& a, Entity&, Entity& other) { a.removeComponent(other.get<Plain>()); }},
    };
    for (const Case& c : cases) {
        Engine engine;
        Scene& scene = engine.newScene("Checks");
        Entity* a = scene.createEntity("a");
        Entity* child = scene.createEntity("child", a);
        Entity* other = scene.createEntity("other");
        // Only other carries a Plain, so in the third case the component handed to a belongs
        // elsewhere.
        other->add<Plain>();
#if !defined(NDEBUG) || defined(TRAPRIDE_CHECKED)
        EXPECT_DEATH(c.act(*a, *child, *other), "engine check failed at") << c.what;
#else
        auto sink = Log::get().setSink([](Log::Level, const std::string&) {});
        const unsigned long before = verifyFailures();
        c.act(*a, *child, *other);
        // A whole frame runs before the checks, so a change put off to the frame would show too.
        engine.frame(0.02f);
        EXPECT_EQ(verifyFailures(), before + 1) << c.what;
        EXPECT_EQ(a->parent(), nullptr) << c.what;
        EXPECT_EQ(child->parent(), a) << c.what;
        EXPECT_NE(other->get<Plain>(), nullptr) << c.what;
        Log::get().setSink(sink);
#endif
    }
}

} // namespace
