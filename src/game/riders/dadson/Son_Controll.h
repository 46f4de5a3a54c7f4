#pragma once
// The son on the seat behind his father: he comes loose when his hold breaks under force or a
// hazard reaches him, then falls heavily out of the rider layer, and his empty seat drops later.
// Losing him never ends the ride.
#include <map>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Son_Controll : public Behaviour {
    TR_COMPONENT_TYPE(Son_Controll)
public:
    static void describe(TypeBuilder<Son_Controll>& t);

    std::vector<ClipRef> Ahh_Clips;
    /// Set 3 s after he came loose; from then on nothing more happens to him.
    bool isBreak = false;

    void onJointBreak(Joint& j) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onContactEnter(const Collision& c) override;

    void BabyOut();
    void After_Break();
    void Baby_ChangeLayer();
    void Sound_Random_Ahh_Clips();
    Routine Delay_After_Break(float _timer);
    Routine Ghe_roi();

private:
    void holdOff();
    /// How many of the son's colliders each hazard collider overlaps: his trigger area and his
    /// solid shapes all report to him, and one hazard reaching him is one hit.
    std::map<const Collider*, int> overlaps_;
};

} // namespace tr
