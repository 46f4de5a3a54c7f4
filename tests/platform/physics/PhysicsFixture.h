#pragma once
// A headless world for physics tests: an engine with the physics stage and an empty scene, helpers
// that build bodies in code, and a behaviour that writes down every physics event it hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr::test {

/// Records events as lines: "enter Ground", "stay Ground", "exit Ground", "trigger-enter Ball",
/// "trigger-exit Ball", "break HingeJoint". `react` runs after each one is written.
class EventLog : public Behaviour {
    TR_COMPONENT_TYPE(EventLog)
public:
    std::vector<std::string> lines;
    std::vector<Collision> enters;
    std::function<void(EventLog&, const std::string& what)> react;
    int inside = 0; ///< triggers: entered minus exited

    int count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    void onContactEnter(const Collision& c) override {
        enters.push_back(c);
        add("enter " + c.other->name());
    }
    void onContactStay(const Collision& c) override { add("stay " + c.other->name()); }
    void onContactExit(const Collision& c) override { add("exit " + c.other->name()); }
    void onTriggerEnter(Collider& other) override {
        ++inside;
        add("trigger-enter " + other.entity()->name());
    }
    void onTriggerExit(Collider& other) override {
        --inside;
        add("trigger-exit " + other.entity()->name());
    }
    void onJointBreak(Joint& j) override { add("break " + std::string(j.typeName())); }

private:
    void add(const std::string& line) {
        lines.push_back(line);
        if (react) react(*this, line);
    }
};

/// Runs a function in every physics step, before the world steps (code that moves things).
class StepHook : public Behaviour {
    TR_COMPONENT_TYPE(StepHook)
public:
    std::function<void()> fn;
    void onPhysicsStep() override {
        if (fn) fn();
    }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    Log::Sink previousSink;

    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
        PhysicsSystem::install(engine);
        fresh();
    }
    void TearDown() override {
        Log::get().setCapture(false);
        Log::get().setSink(previousSink);
    }
    /// A new empty scene (and so a new world).
    void fresh() {
        scene = &engine.newScene("T");
        world = &scene->ext<PhysicsWorld>();
    }
    /// One frame of one fixed step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
    /// An entity at `pos`: in the world, or in its parent's local coordinates.
    Entity* entity(const std::string& name, glm::vec2 pos, Entity* parent = nullptr) {
        Entity* e = scene->createEntity(name, parent);
        e->setLocalPosition({pos.x, pos.y, 0.f});
        return e;
    }
    /// A box with a Body of the given type (none: a standalone static collider).
    Entity* box(const std::string& name, glm::vec2 pos, glm::vec2 size = {1, 1},
                const BodyType* type = &kDynamic, Entity* parent = nullptr) {
        Entity* e = entity(name, pos, parent);
        if (type) e->add<Body>()->setType(*type);
        e->add<BoxCollider>()->setSize(size);
        return e;
    }
    Entity* ball(const std::string& name, glm::vec2 pos, float radius = 0.25f) {
        Entity* e = entity(name, pos);
        e->add<Body>();
        e->add<CircleCollider>()->setRadius(radius);
        return e;
    }
    /// A wide static slab whose top is at `top`.
    Entity* ground(float top = 0.f, const std::string& name = "Ground") {
        return box(name, {0.f, top - 0.5f}, {40.f, 1.f}, nullptr);
    }
    static Body* body(Entity* e) { return e->get<Body>(); }
    int warnings(const std::string& fragment) const {
        int n = 0;
        for (auto& l : Log::get().captured())
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }

    static inline const BodyType kDynamic = BodyType::Dynamic;
    static inline const BodyType kKinematic = BodyType::Kinematic;
    static inline const BodyType kStatic = BodyType::Static;
};

} // namespace tr::test
