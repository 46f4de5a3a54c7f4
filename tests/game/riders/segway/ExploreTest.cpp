// Scratch: drives a level scene with timed keys and prints where the rider is.
#include "SegwayRig.h"
#include "platform/input/InputScript.h"
#include <fstream>
#include <sstream>
using namespace tr;
using namespace tr::test;
// Plays a level without a window on it, feeding keys from a timed script and printing the rider's
// position, speed and state. It runs only when EXPLORE_SCENE names a scene and is skipped
// otherwise; the other EXPLORE variables give the key script, the length of the run and how often
// to print. Each frame queues the keys that are due, steps the engine, prints new log lines and
// then the rider's state.
TEST(Explore, Level) {
    const char* scene = std::getenv("EXPLORE_SCENE");
    if (!scene) GTEST_SKIP();
    Log::get().setCapture(true);
    Log::get().setTracing(true);
    Audio::get().loadClips("/tmp/sassets/sounds");
    AssetLibrary assets;
    DataErrors errors;
    ASSERT_TRUE(assets.open("/tmp/sassets", errors));
    Engine engine;
    engine.setAssets(&assets);
    PhysicsSystem::install(engine);
    KeyFeeder keys;
    engine.addSystem(&keys);
    Random::get().seed(1);
    std::string err;
    ASSERT_TRUE(engine.loadSceneNow(scene, &err)) << err;
    std::vector<std::tuple<float, Key, bool>> ev;
    std::ifstream in(std::getenv("EXPLORE_INPUT"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        float t;
        std::string a, k;
        // Lines that do not hold a time, an action and a key name are passed over, blank ones
        // included.
        if (!(ss >> t >> a >> k)) continue;
        Key key;
        keyFromName(k, key);
        ev.push_back({t, key, a == "key-down"});
    }
    float until = std::getenv("EXPLORE_T") ? float(atof(std::getenv("EXPLORE_T"))) : 15.f;
    std::size_t seen = 0;
    for (int f = 0; f * (1.f / 60.f) < until; ++f) {
        float t = f / 60.f;
        // Each event falls in the window of one frame. A key at 0.51 s goes out in frame 31, at
        // 0.517 s, because frame 30 ends at 0.5 s; the 1e-6 keeps rounding from sending it twice.
        for (auto& [et, k, d] : ev)
            if (et <= t && et > t - 1.f / 60.f + 1e-6f) keys.queued.push_back({k, d});
        engine.frame(1.f / 60.f);
        auto& cap = Log::get().captured();
        // The index lives outside the frame loop, so each captured line is handled once.
        for (; seen < cap.size(); ++seen)
            if (cap[seen].rfind("trace sound", 0) != 0)
                std::printf("      [%.2f] %s\n", t, cap[seen].c_str());
        static const int every = std::getenv("EXPLORE_EVERY") ? atoi(std::getenv("EXPLORE_EVERY")) : 6;
        if (std::getenv("EXPLORE_WHO") && f % 30 == 0) {
            engine.activeScene()->forEach([&](Entity* e) {
                if (e->layer() == 8 && e->get<Body>() && e->position().x > 88.f)
                    std::printf("   who t=%.2f %s (%.1f,%.1f)\n", t, e->path().c_str(), e->position().x,
                                e->position().y);
            });
        }
        if (f % every == 0) {
            Entity* r = engine.activeScene()->find("SegwayGuy");
            if (!r) continue;
            auto* pc = r->get<PlayerController>();
            auto p = r->position();
            auto v = r->get<Body>()->velocity();
            std::printf("t=%.2f x=%.2f y=%.2f vx=%.2f vy=%.2f g=%d alone=%d\n", t, p.x, p.y, v.x, v.y,
                        pc->isGrounded, pc->isMan_Alone);
        }
    }
}
