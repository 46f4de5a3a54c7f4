// The son: a hazard looses him with his cry, the father cries for him 3 s later and the seat
// follows 1 s after that; a second hazard in those 3 s repeats it all; afterwards he is left alone.
#include "DadSonRig.h"

using namespace tr;
using namespace tr::test;

namespace {
struct SonRig : DadSonRig {
    Entity* sonE() const { return rider->find("Son"); }
    /// A cutting hazard that appears on the son's head for one frame and is gone again.
    void hazard(const char* tag = "Enemy") {
        Entity* saw = scene->createEntity("Saw");
        saw->setTag(tag);
        saw->setPosition(sonE()->position() + glm::vec3(0.f, 0.45f, 0.f));
        auto* box = saw->add<BoxCollider>();
        box->setSize({0.1f, 0.1f});
        box->setTrigger(true);
        frames(2);
        saw->destroy();
        frames(1);
    }
    int sonCries() const {
        int n = 0;
        for (auto& s : played()) n += s.rfind("cry_son", 0) == 0;
        return n;
    }
};
} // namespace

TEST_F(SonRig, AHazardLoosesHimAndTheSeatFollows) {
    build();
    seconds(0.3f);
    hazard();
    EXPECT_EQ(logged("son die"), 1);
    EXPECT_FALSE(sonE()->get<HingeJoint>()->enabled());
    EXPECT_EQ(sonE()->layer(), 0);
    EXPECT_EQ(sonE()->find("SonHead")->layer(), 0);
    EXPECT_EQ(sonCries(), 1);
    seconds(1.f);
    hazard(); // within the 3 s: the whole loosening again
    EXPECT_EQ(logged("son die"), 2);
    EXPECT_EQ(sonCries(), 2);
    seconds(2.f);
    EXPECT_EQ(played("cry_dad_2"), 1) << "the father cries for him (his seventh cry)";
    EXPECT_TRUE(son().isBreak);
    EXPECT_TRUE(hinge(12, 0).enabled()) << "the seat holds a second longer";
    seconds(1.1f);
    EXPECT_EQ(played("cry_dad_2"), 2) << "the second loosening ends in a second cry";
    EXPECT_FALSE(hinge(12, 0).enabled());
    EXPECT_FALSE(spring(12, 0).enabled());
    EXPECT_EQ(part(12).entity()->layer(), 0);
    hazard();
    EXPECT_EQ(logged("son die"), 2) << "once settled, hazards leave him alone";
    EXPECT_FALSE(gm().isGameOver);
}

TEST_F(SonRig, TheFathersCryIsSkippedAfterGameOverButTheSeatStillFalls) {
    build();
    seconds(0.3f);
    son().BabyOut();
    gm().Gameover();
    seconds(4.2f);
    EXPECT_EQ(played("cry_dad_2"), 0);
    EXPECT_FALSE(hinge(12, 0).enabled());
}

TEST_F(SonRig, OtherTagsDoNothing) {
    build();
    seconds(0.3f);
    hazard("Arrow");
    EXPECT_EQ(logged("son die"), 0);
    EXPECT_TRUE(sonE()->get<HingeJoint>()->enabled());
}
