// Registration at start: every engine and game type once, a name given twice stops the game with
// the name, and what the engine asks of the game (the pause target) names a real handler.
#include <gtest/gtest.h>

#include "app/Registration.h"
#include "game/GameTypes.h"
#include "platform/EngineTypes.h"
#include "platform/data/Registry.h"
#include "platform/physics/Body.h"
#include "platform/window/PauseControl.h"

using namespace tr;

namespace {

// A small type for these tests; its one field lets a test tell it from another type registered
// under the same name.
class Probe : public Component {
    TR_COMPONENT_TYPE(Probe)
public:
    static void describe(TypeBuilder<Probe>& t) { t.field("speed", &Probe::speed); }
    float speed = 0;
};

TEST(Registration, EngineAndGameTypesGoInOnceAndTheSceneSectionWithThem) {
    // A registry of its own, so that types registered by other tests neither clash nor count.
    Registry r;
    std::string error;
    ASSERT_TRUE(registerAllTypes(r, error)) << error;
    // A sample of engine and game names, not the full list.
    for (const char* name :
         {"Body", "HingeJoint", "Sprite", "Button", "Animator", "SoundSource", "GameManager", "MenuManager",
          "PlayerController", "Blood_Create", "CameraFollow1", "AdsManager"})
        EXPECT_NE(r.find(name), nullptr) << name;
    EXPECT_NE(r.section("physics"), nullptr);
    EXPECT_TRUE(r.find("GameManager")->behaviour);
    EXPECT_FALSE(r.find("Body")->behaviour);
}

TEST(Registration, ANameGivenTwiceIsAnErrorNamingItAndTheFirstTypeStays) {
    Registry r;
    registerType<Probe>(r, "Probe");
    try {
        // The clash is over the name: Body is a different C++ type and is refused all the same.
        registerType<Body>(r, "Probe");
        FAIL() << "a second \"Probe\" was accepted";
    } catch (const DuplicateRegistration& e) {
        EXPECT_STREQ(e.what(), "component type \"Probe\" is registered twice");
    }
    ASSERT_NE(r.find("Probe"), nullptr);
    // Finding the name does not tell which type holds it, but the field does, as Probe describes
    // it. The size of 1 below shows that the refused type left no entry.
    EXPECT_NE(r.find("Probe")->field("speed"), nullptr) << "the first registration is kept";
    EXPECT_EQ(r.all().size(), 1u);

    // Sections follow the same rule. The loaders are empty because only the name matters here.
    r.addSection("physics", [](Scene&, const FieldValue&, const LoadContext&) {});
    EXPECT_THROW(r.addSection("physics", [](Scene&, const FieldValue&, const LoadContext&) {}),
                 DuplicateRegistration);
}

TEST(Registration, TheStartUpPathReportsADuplicateBetweenEngineAndGame) {
    // A game class that took an engine type's name, or a folder registered twice.
    struct Case {
        const char* what;
        void (*before)(Registry&);
        const char* name;
    };
    // Each row puts its types in first, so the clash comes up while registerAllTypes runs; the
    // last member is the name the message must give.
    const Case cases[] = {
        {"engine name taken", [](Registry& r) { registerType<Probe>(r, "Body"); }, "Body"},
        {"game name taken", [](Registry& r) { registerType<Probe>(r, "GameManager"); }, "GameManager"},
        {"a folder twice", [](Registry& r) { registerSegwayTypes(r); }, "BodyPartController"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, or Probe under "Body" would still be there for the next one.
        Registry r;
        c.before(r);
        std::string error;
        // This path reports the duplicate as false and a text, where registerType in the test
        // above throws.
        EXPECT_FALSE(registerAllTypes(r, error)) << c.what;
        EXPECT_EQ(error, std::string("component type \"") + c.name + "\" is registered twice") << c.what;
    }
}

TEST(Registration, ThePauseTargetTheGameNamesIsARegisteredHandler) {
    std::string error;
    // Fills the shared registry, unlike the tests above, and has to come before the lookups below.
    ASSERT_TRUE(registerTypesOnce(error)) << error;
    const TypeInfo* target = Registry::get().find(PauseControl::targetClass());
    ASSERT_NE(target, nullptr) << PauseControl::targetClass();
    const HandlerInfo* handler = target->handler(PauseControl::targetHandler());
    ASSERT_NE(handler, nullptr) << PauseControl::targetHandler();
    // PauseControl::ask passes exactly one argument, so the handler must take one.
    EXPECT_EQ(handler->arity, 1u) << "it takes show (true) or hide (false)";
}

} // namespace
