#include "SegwayRig.h"
#include "platform/physics/CircleCollider.h"
using namespace tr;
using namespace tr::test;
TEST_F(SegwayRig, Explore) {
    build();
    Entity* saw = scene->createEntity("Saw");
    saw->setTag("Enemy");
    saw->setPosition({6.f, std::getenv("SAWY") ? float(atof(std::getenv("SAWY"))) : 0.9f, 0.f});
    auto* c = saw->add<CircleCollider>(); c->setRadius(0.35f); c->setTrigger(true);
    auto pr = [&](const char* what) {
        auto p = rider->position(); auto t = rider->find("Body")->position(); auto h = rider->find("Head")->position();
        std::printf("%s t=%.2f root(%.2f,%.2f) torso(%.2f,%.2f) head(%.2f,%.2f) v=(%.2f,%.2f) g=%d alone=%d over=%d\n", what,
            engine.time().time, p.x, p.y, t.x, t.y, h.x, h.y, rootBody().velocity().x, rootBody().velocity().y, pc().isGrounded,
            pc().isMan_Alone, gm().isGameOver);
        std::string cut;
        for (int i = 0; i < 14; ++i) if (part(i).isCutted) cut += std::to_string(i) + " ";
        std::printf("   cut: %s  armsout %d %d legsout %d %d\n", cut.c_str(), pc().isArm_out_L, pc().isArm_out_R, pc().isLeg_out_L, pc().isLeg_out_R);
    };
    seconds(0.5f); pr("rest");
    press(Key::Right);
    for (int i = 0; i < 12; ++i) { seconds(0.25f); pr("drive"); }
    for (auto& l : Log::get().captured()) std::printf("LOG %s\n", l.c_str());
}
