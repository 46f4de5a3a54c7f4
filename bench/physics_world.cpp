// What the engine's physics costs on top of Box2D: the same world (a ragdoll-like chain of 12
// parts on a two-wheeled cart over a terrain chain, plus 200 blood drops on a layer that never
// meets itself) stepped through Engine::frame with the physics system (moves in, poses out,
// events) and as a bare b2World, interleaved in one process.
//
//   physics_world                              Google Benchmark; see the ratio counter
//   physics_world --steps engine|bare N        N steps of one side only, for callgrind:
//     valgrind --tool=callgrind --toggle-collect='*Side::step*' --toggle-collect='*Bare::step*'
//       physics_world --steps engine 300          (one command line: counts steps, not building)
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelJoint.h"

using namespace tr;

namespace {

// Bare passes this to b2World::Step and EngineSide passes it to Engine::frame as the frame time,
// so the two sides compare only while a frame of this length makes exactly one physics step.
constexpr float kDt = 0.02f;
constexpr int kParts = 12; // the chain standing on the cart
constexpr int kDrops = 200;
constexpr int kBloodLayer = 10;
constexpr int kRoundSteps = 150; // the world is rebuilt every 3 s so drops keep falling

// The world both sides build ------------------------------------------------------------------

std::vector<b2Vec2> terrainPoints() {
    // Written left to right; the engine's edge is solid below, Box2D's chain is wound the other way.
    std::vector<b2Vec2> p;
    // 201 points, one unit apart, from x = -50 to x = 150.
    for (int i = 0; i <= 200; ++i) {
        float x = -50.f + float(i);
        p.push_back({x, 0.6f * std::sin(0.15f * x) + 0.3f * std::sin(0.41f * x)});
    }
    return p;
}

const b2Vec2 kChassis{0.f, 2.f};
const b2Vec2 kChassisSize{2.f, 0.4f};
const float kWheelX = 0.8f, kWheelY = -0.45f, kWheelR = 0.35f;
const b2Vec2 kPartSize{0.2f, 0.5f};
b2Vec2 partPos(int i) { return {kChassis.x, kChassis.y + 0.2f + 0.25f + 0.5f * float(i)}; }
// Rows of 20, ten rows for 200 drops. Drop 45 is column 5 of row 2, at (-1, 5.4).
b2Vec2 dropPos(int i) { return {-2.f + 0.2f * float(i % 20), 5.f + 0.2f * float(i / 20)}; }

// Bare Box2D -----------------------------------------------------------------------------------

struct Bare {
    std::unique_ptr<b2World> world;

    // Starts a fresh world each time; assigning it destroys the previous b2World with its bodies
    // and joints, so no body pointer may be kept from one build to the next. Shapes and
    // definitions can live on the stack because Box2D copies them. Any change here needs its twin
    // in EngineSide::build, or the ratio compares two different worlds.
    void build() {
        world = std::make_unique<b2World>(b2Vec2(0.f, -9.81f));
        b2BodyDef gd;
        b2Body* ground = world->CreateBody(&gd);
        std::vector<b2Vec2> pts = terrainPoints();
        // A Box2D chain collides on one side only, the right-hand side of its direction. Running
        // from x = 150 down to -50 puts that side on top, where the cart lands.
        std::vector<b2Vec2> rev(pts.rbegin(), pts.rend());
        // The last two arguments are the ghost vertices that smooth contacts at the ends. Each
        // continues its end segment in a straight line: from 149 and 150 the first lands at x =
        // 151.
        b2ChainShape chain;
        chain.CreateChain(rev.data(), int(rev.size()), rev[0] + (rev[0] - rev[1]),
                          rev.back() + (rev.back() - rev[rev.size() - 2]));
        b2FixtureDef cf;
        cf.shape = &chain;
        cf.friction = 0.4f;
        ground->CreateFixture(&cf);

        auto boxBody = [&](b2Vec2 at, b2Vec2 size, float mass) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position = at;
            // EngineSide sets neither damping nor friction, so the values here stand for the
            // engine's defaults and have to follow them.
            d.angularDamping = 0.05f;
            b2Body* b = world->CreateBody(&d);
            b2PolygonShape s;
            s.SetAsBox(size.x * 0.5f, size.y * 0.5f);
            b2FixtureDef f;
            f.shape = &s;
            f.friction = 0.4f;
            // Box2D derives mass from density times area, so the wanted mass is divided by the
            // area: the chassis gets 4 / (2 * 0.4) = 5.
            f.density = mass / (size.x * size.y);
            b->CreateFixture(&f);
            return b;
        };
        // The filter is a parameter because wheels and drops differ: wheels take category 1 and
        // meet everything, drops get a category of their own that their mask leaves out.
        auto circleBody = [&](b2Vec2 at, float r, float mass, uint16 category, uint16 mask) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position = at;
            d.angularDamping = 0.05f;
            b2Body* b = world->CreateBody(&d);
            b2CircleShape s;
            s.m_radius = r;
            b2FixtureDef f;
            f.shape = &s;
            f.friction = 0.4f;
            f.density = mass / (b2_pi * r * r);
            f.filter.categoryBits = category;
            f.filter.maskBits = mask;
            b->CreateFixture(&f);
            return b;
        };
        b2Body* chassis = boxBody(kChassis, kChassisSize, 4.f);
        for (float side : {-1.f, 1.f}) {
            b2Vec2 at = kChassis + b2Vec2(side * kWheelX, kWheelY);
            b2Body* wheel = circleBody(at, kWheelR, 0.5f, 1, 0xFFFF);
            b2WheelJointDef w;
            // Box2D wants the anchor in world coordinates. The vertical axis is the direction in
            // which the suspension moves.
            w.Initialize(chassis, wheel, at, b2Vec2(0.f, 1.f));
            w.enableMotor = true;
            // Radians per second; the engine side writes the same speed as -180 degrees.
            w.motorSpeed = -b2_pi;
            w.maxMotorTorque = 30.f;
            // Turns 4 Hz and a damping ratio of 0.7 into spring constants from the masses of both
            // bodies, so it has to come after their fixtures exist.
            b2LinearStiffness(w.stiffness, w.damping, 4.f, 0.7f, chassis, wheel);
            world->CreateJoint(&w);
        }
        b2Body* below = chassis;
        for (int i = 0; i < kParts; ++i) {
            b2Body* part = boxBody(partPos(i), kPartSize, 0.5f);
            b2RevoluteJointDef h;
            // The hinge sits at the bottom edge of the part, where it touches the one below; for
            // part 0 that is (0, 2.2), the chassis top.
            h.Initialize(below, part, partPos(i) - b2Vec2(0.f, 0.25f));
            h.enableLimit = true;
            // Half a radian is about 28.65 degrees, given as 28.6 on the engine side.
            h.lowerAngle = -0.5f;
            h.upperAngle = 0.5f;
            world->CreateJoint(&h);
            below = part;
        }
        // Blood: category 2, meets everything but itself.
        for (int i = 0; i < kDrops; ++i) circleBody(dropPos(i), 0.03f, 0.01f, 2, 0xFFFF & ~2);
    }
    // Kept out of line so that callgrind's toggle pattern finds a function to match. The 8 and 3
    // are the velocity and position iterations.
    [[gnu::noinline]] void step() { world->Step(kDt, 8, 3); }
};

// The engine -----------------------------------------------------------------------------------

struct EngineSide {
    std::unique_ptr<Engine> engine;

    void build() {
        // The engine outlives the rounds and gets its physics system once; later builds only ask
        // it for a new scene.
        if (!engine) {
            engine = std::make_unique<Engine>();
            PhysicsSystem::install(*engine);
        }
        Scene& scene = engine->newScene("Bench");
        // Counterpart of the drops' mask in Bare, set before any drop is made.
        scene.ext<PhysicsWorld>().setLayerCollision(kBloodLayer, kBloodLayer, false);
        std::vector<glm::vec2> pts;
        for (b2Vec2 p : terrainPoints()) pts.push_back({p.x, p.y});
        scene.createEntity("Terrain")->add<EdgeCollider>()->setPoints(pts);

        auto place = [&](const char* name, b2Vec2 at) {
            Entity* e = scene.createEntity(name);
            e->setPosition({at.x, at.y, 0.f});
            return e;
        };
        // Takes the mass itself, where Bare has to work out a density. The returned Body is what
        // the joints connect to.
        auto withBody = [&](Entity* e, float mass) {
            Body* b = e->add<Body>();
            b->setMass(mass);
            return b;
        };
        Entity* chassis = place("Chassis", kChassis);
        withBody(chassis, 4.f);
        chassis->add<BoxCollider>()->setSize({kChassisSize.x, kChassisSize.y});
        for (float side : {-1.f, 1.f}) {
            Entity* wheel = place("Wheel", kChassis + b2Vec2(side * kWheelX, kWheelY));
            Body* wb = withBody(wheel, 0.5f);
            wheel->add<CircleCollider>()->setRadius(kWheelR);
            // Both wheel joints live on the chassis and name the wheel as the connected body, so
            // the anchor is an offset from the chassis centre, the same one the wheel was placed
            // with.
            auto* w = chassis->add<WheelJoint>();
            w->setAnchor({side * kWheelX, kWheelY});
            w->setConnectedBody(wb);
            w->setMotorSpeed(-180.f);
            w->setMaxMotorTorque(30.f);
            w->setSuspension(4.f, 0.7f);
            w->setUseMotor(true);
        }
        Body* below = chassis->get<Body>();
        for (int i = 0; i < kParts; ++i) {
            Entity* part = place("Part", partPos(i));
            Body* pb = withBody(part, 0.5f);
            part->add<BoxCollider>()->setSize({kPartSize.x, kPartSize.y});
            // Here the joint lives on the upper part and connects down to the one before it, so
            // its anchor is half a part below its own centre.
            auto* h = part->add<HingeJoint>();
            h->setAnchor({0.f, -0.25f});
            h->setConnectedBody(below);
            h->setLimits(-28.6f, 28.6f);
            h->setUseLimits(true);
            below = pb;
        }
        for (int i = 0; i < kDrops; ++i) {
            Entity* drop = place("Drop", dropPos(i));
            drop->setLayer(kBloodLayer);
            withBody(drop, 0.01f);
            drop->add<CircleCollider>()->setRadius(0.03f);
        }
    }
    // Times a whole engine frame, not just the physics call, so whatever else the frame does
    // counts towards the engine.
    [[gnu::noinline]] void step() { engine->frame(kDt); }
};

// Builds at step 0 and again every kRoundSteps, so 300 steps build twice. Building stays outside
// step(), which keeps it out of the callgrind count.
template <class Side>
void stepMany(Side& s, int n) {
    for (int i = 0; i < n; ++i) {
        if (i % kRoundSteps == 0) s.build();
        s.step();
    }
}

using Clock = std::chrono::steady_clock;

void BM_EngineVsBare(benchmark::State& state) {
    EngineSide eng;
    Bare bare;
    double engineNs = 0, bareNs = 0;
    long steps = 0;
    for (auto _ : state) {
        // Pausing only affects the library's own clock; the counters use t0 to t2 below. The first
        // step of a new world is timed on both sides, including finding its contacts.
        if (steps % kRoundSteps == 0) {
            state.PauseTiming();
            eng.build();
            bare.build();
            state.ResumeTiming();
        }
        // Alternate which goes first so neither always finds the caches warm.
        auto t0 = Clock::now();
        // Odd steps run the engine first. A round has an even number of steps, so each side leads
        // 75 times in it.
        if (steps & 1)
            eng.step();
        else
            bare.step();
        auto t1 = Clock::now();
        if (steps & 1)
            bare.step();
        else
            eng.step();
        auto t2 = Clock::now();
        double first = std::chrono::duration<double, std::nano>(t1 - t0).count();
        double second = std::chrono::duration<double, std::nano>(t2 - t1).count();
        // The same parity test as above has to decide which interval belongs to which side.
        engineNs += (steps & 1) ? first : second;
        bareNs += (steps & 1) ? second : first;
        ++steps;
    }
    state.counters["engine_us"] = engineNs / double(steps) / 1000.0;
    state.counters["bare_us"] = bareNs / double(steps) / 1000.0;
    state.counters["ratio"] = engineNs / bareNs;
}
// The fixed count makes 40 whole rounds of 150 steps in every repetition, so each averages over
// the same stretch of simulation.
BENCHMARK(BM_EngineVsBare)->Iterations(6000)->Repetitions(3)->DisplayAggregatesOnly(false);

} // namespace

int main(int argc, char** argv) {
    // Handled before benchmark::Initialize, as the library does not know --steps and the check
    // below would reject it.
    if (argc == 4 && std::strcmp(argv[1], "--steps") == 0) {
        const int n = std::atoi(argv[3]);
        // Any word other than "engine" runs the bare side.
        if (std::strcmp(argv[2], "engine") == 0) {
            EngineSide s;
            stepMany(s, n);
        } else {
            Bare s;
            stepMany(s, n);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
