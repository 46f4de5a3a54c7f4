// What hazards do to the wheelchair rider, on the real template and real Box2D: the first cut or
// blast kills him, throws him out of the chair and takes his head; arrows are counted; a hard fall
// on the head kills.
#include <algorithm>

#include "WheelChairRig.h"
#include "platform/physics/CircleCollider.h"

using namespace tr;
using namespace tr::test;
using namespace tr::wheelchair;

namespace {

struct Hazards : WheelChairRig {
    void SetUp() override {
        WheelChairRig::SetUp();
        fresh();
    }
    /// A new level with the rider settled in his chair, and an empty log.
    void fresh() {
        build();
        seconds(0.5f);
        Log::get().clearCaptured();
    }
    /// A static trigger tagged `tag` over part `id`, met in the next physics step.
    Entity* hazard(const std::string& tag, int id, float radius = 0.05f) {
        Entity* e = scene->createEntity(tag + "_" + std::to_string(id));
        e->setTag(tag);
        e->setPosition(part(id).entity()->position());
        auto* c = e->add<CircleCollider>();
        c->setRadius(radius);
        c->setTrigger(true);
        return e;
    }
    int bursts() const { return int(scene->findAllWithTag("BloodCreate").size()); }
    int cries(const std::string& clip) const {
        return int(std::count(played().begin(), played().end(), clip));
    }
    std::string clip(std::size_t i) const { return wc().Ahh_Clips.at(i).name; }
    /// Index of a captured log line, or -1.
    int at(const std::string& line) const {
        const auto& lines = Log::get().captured();
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : int(it - lines.begin());
    }
    void expectDead() {
        EXPECT_TRUE(gm().isGameOver);
        EXPECT_TRUE(part(kHead).isCutted);
        EXPECT_FALSE(hinge(kHead, 0).enabled()) << "the head comes off at every death";
        EXPECT_FALSE(hinge(kHip, 1).enabled()) << "the seat let go";
        for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(spring(kBelt, i).enabled()) << "belt spring " << i;
        EXPECT_TRUE(part(kHip).myHingeJoints[0]->enabled()) << "the body stays in one piece";
    }
};

} // namespace

TEST_F(Hazards, ACutAnywhereKillsThrowsHimOutAndTakesHisHead) {
    const glm::vec3 shin = part(9).entity()->position();
    hazard("Enemy", 9);
    frames(1);
    expectDead();
    ASSERT_EQ(bursts(), 1);
    const glm::vec3 burst = scene->findWithTag("BloodCreate")->position();
    EXPECT_NEAR(burst.x, shin.x, 0.05f) << "the blood comes where he was cut";
    EXPECT_NEAR(burst.y, shin.y, 0.05f);
    EXPECT_TRUE(wc().Total_Blood_Effect->activeSelf());
    EXPECT_EQ(cries(clip(3)), 1);
    EXPECT_EQ(logged("Gameover"), 1);

    // In the order of the rules: the controller's line, the throw, the end, the part's own line.
    const int first = at("Wheelchair control_ TouchEnemy Nobloods + ID = 9");
    ASSERT_GE(first, 0);
    EXPECT_LT(first, at("get man alone"));
    EXPECT_LT(at("get man alone"), at("get man alone- disable SpringJoint"));
    EXPECT_LT(at("get man alone- disable SpringJoint"), at("Gameover"));
    // The knee is where four parts meet, so the blade entered all four; only the first counted.
    const auto& lines = Log::get().captured();
    for (int i = at("body part: trigger enter ID = 9"); i < int(lines.size()); ++i)
        EXPECT_TRUE(lines[i].rfind("body part: trigger enter ID = ", 0) == 0 ||
                    lines[i].rfind("trace ", 0) == 0)
            << lines[i] << " after the part's own line";
    EXPECT_GT(at("body part: trigger enter ID = 9"), at("Gameover"));

    // The limp body: the joints of the table take their death limits.
    struct Limit {
        int id;
        float lo, hi;
    };
    for (Limit l : {Limit{kHip, 20, 100}, Limit{kLegUpperR, -20, 90}, Limit{kLegUpperL, -20, 90},
                    Limit{kArmUpperL, -60, 40}, Limit{kArmLowerR, -60, 40}}) {
        EXPECT_FLOAT_EQ(hinge(l.id, 0).lowerAngle(), l.lo) << l.id;
        EXPECT_FLOAT_EQ(hinge(l.id, 0).upperAngle(), l.hi) << l.id;
    }

    // Thrown up and forward, out of the chair, and the head joins the severed parts 2 s later.
    const glm::vec3 seat = rider->position();
    seconds(0.3f);
    const glm::vec3 torso = part(kTorso).entity()->position();
    EXPECT_GT(torso.x - seat.x, 0.4f) << "forward";
    EXPECT_GT(torso.y - seat.y, 0.6f) << "and up";
    seconds(1.8f);
    EXPECT_TRUE(part(kHead).entity()->isDescendantOf(wc().Body_out.get()));
    EXPECT_EQ(part(kHead).entity()->layer(), 0);
    EXPECT_TRUE(part(kHead).entity()->find("Wound")->activeSelf());
    EXPECT_TRUE(rider->find("Man/Torso/NeckStump")->activeSelf());
    EXPECT_TRUE(wc().Body_out->find("Gush") != nullptr) << "the gush went out at once";
}

TEST_F(Hazards, TwoCutsInOneStepMakeOneDeathAndOneBurst) {
    hazard("Enemy", 3);
    hazard("Enemy", 12);
    frames(1);
    EXPECT_EQ(bursts(), 1) << "no second burst while one is alive";
    EXPECT_EQ(logged("Gameover"), 1);
    EXPECT_EQ(logged("get man alone"), 1) << "the second report found the game over";
    EXPECT_EQ(cries(clip(3)), 1);
    EXPECT_EQ(logged("body part: trigger enter ID = 3") + logged("body part: trigger enter ID = 12"), 2);
}

TEST_F(Hazards, AnExplosionKillsLikeACut) {
    hazard("Explorer", kTorso, 0.2f);
    frames(1);
    expectDead();
    EXPECT_EQ(logged("Wheelchair control_ TouchEnemy Nobloods + ID = 0"), 1);
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(logged("body part: trigger enter ID = 0"), 0) << "that line is for cuts";
}

TEST_F(Hazards, AGrabPinsHimOnceAndKills) {
    hazard("Enemy_Drag", 7);
    frames(1);
    expectDead();
    EXPECT_TRUE(wc().isGhim);
    EXPECT_EQ(cries(clip(1)), 1);
    EXPECT_EQ(bursts(), 1);
    hazard("Enemy_Drag", 6);
    frames(1);
    EXPECT_EQ(cries(clip(1)), 1) << "a pinned man is not pinned again";
    EXPECT_EQ(logged("get man alone"), 1);
}

TEST_F(Hazards, AnArrowIsCountedOnceAndRetagged) {
    Entity* arrow = hazard("Arrow", 9); // at the knees, where four parts meet
    frames(1);
    EXPECT_EQ(arrow->tag(), "Untagged");
    EXPECT_EQ(wc().ArrowCount, 1);
    EXPECT_EQ(cries(clip(0)), 1);
    EXPECT_EQ(bursts(), 0) << "arrows draw no blood burst of their own";
    EXPECT_FALSE(gm().isGameOver);
}

TEST_F(Hazards, ArrowsKillOnceTheyPassTheLimit) {
    struct Case {
        const char* name;
        std::vector<int> hits;
        int fatal; // index of the arrow that kills, -1 none
    };
    const std::vector<Case> cases = {
        {"five in the body", {0, 3, 5, 8, 12}, -1},
        {"the sixth arrow", {0, 3, 5, 8, 12, 2}, 5},
        {"three in the head", {1, 1, 1}, 2},
        {"two in the head and one more", {1, 1, 0}, -1},
        {"two in the head and two more", {1, 1, 0, 4}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        for (std::size_t i = 0; i < c.hits.size(); ++i) {
            wc().TouchArrow_NoBloods(c.hits[i]);
            EXPECT_EQ(gm().isGameOver, c.fatal >= 0 && int(i) >= c.fatal) << "after arrow " << i;
        }
        const int survived = c.fatal < 0 ? int(c.hits.size()) : c.fatal;
        EXPECT_EQ(cries(clip(0)), survived);
        if (c.fatal >= 0) {
            EXPECT_EQ(logged("Arrow killed me"), 1);
            EXPECT_EQ(logged("Gameover"), 1);
            EXPECT_TRUE(part(kHead).isCutted);
            EXPECT_EQ(bursts(), 1) << "at the head";
        }
    }
}

TEST_F(Hazards, ArrowsAfterDeathAreCountedSilently) {
    wc().TouchEnemy_NoBloods(kTorso);
    const auto criesSoFar = played().size();
    for (int i = 0; i < 8; ++i) wc().TouchArrow_NoBloods(kTorso);
    EXPECT_EQ(wc().ArrowCount, 8);
    EXPECT_EQ(played().size(), criesSoFar);
    EXPECT_EQ(logged("Arrow killed me"), 0);
}

TEST_F(Hazards, OnlyAHardBlowOnTheHeadFromTheGroundKills) {
    struct Case {
        int id;
        int layer;
        float speed;
        bool kills;
    };
    // Speeds well away from the line: a body's speed at impact differs a little from the one set.
    for (Case c : {Case{kHead, 9, 40.f, true}, Case{kHead, 9, 20.f, false}, Case{kTorso, 9, 40.f, false},
                   Case{kHead, 0, 40.f, false}}) {
        SCOPED_TRACE("part " + std::to_string(c.id) + " layer " + std::to_string(c.layer) + " speed " +
                     std::to_string(c.speed));
        fresh();
        // A loose stand-in for the part, dropped onto a slab of the given layer away from the chair.
        Entity* slab = scene->createEntity("Slab");
        slab->setLayer(c.layer);
        slab->setPosition({30.f, 0.5f, 0.f});
        slab->add<BoxCollider>()->setSize({4.f, 1.f});
        Entity* piece = scene->createEntity("Piece");
        piece->setLayer(8);
        piece->setPosition({30.f, 1.4f, 0.f});
        piece->add<Body>()->setVelocity({0.f, -c.speed});
        piece->get<Body>()->setBullet(true);
        piece->add<CircleCollider>()->setRadius(0.15f);
        piece->add<Body_Part_WheelChair>()->ID = c.id;
        seconds(0.2f);
        EXPECT_EQ(gm().isGameOver, c.kills);
    }
}

TEST_F(Hazards, TheLineOfAFatalFallIsAboveThirty) {
    wc().CheckCollision_To_Ground(30.f);
    EXPECT_FALSE(gm().isGameOver);
    wc().CheckCollision_To_Ground(31.f);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_EQ(logged("Wheelchair control_ TouchEnemy Nobloods + ID = 0"), 1);
    EXPECT_EQ(bursts(), 1);
}
