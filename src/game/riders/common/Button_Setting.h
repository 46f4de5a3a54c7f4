#pragma once
// The handlers behind the on-screen touch buttons of every level: one per button and rider. Each
// takes the rider's behaviour from the entity tagged "Player" and calls the same control the
// keyboard uses, so thumbs and keys drive the rider alike. Follows a new rider after a revive.
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Button_Setting : public Behaviour {
    TR_COMPONENT_TYPE(Button_Setting)
public:
    static void describe(TypeBuilder<Button_Setting>& t);

    /// The current rider, found by its tag; not a scene value.
    Ref<Entity> PlayerObj;

    void onStart() override;
    void onFrame() override;
    void Find_Player();

    // The scooter rider.
    void btnSegway_Right();
    void btnSegway_Left();
    void btnSegway_Up();
    void btnSegway_keyOff();
    // The father and son on the bicycle.
    void btnDadSon_Left();
    void btnDadSon_Stop_Left();
    void btnDadSon_Right();
    void btnDadSon_Stop_Right();
    void btnDadSon_Rotate_Left();
    void btnDadSon_Rotate_Right();
    void btnDadSon_Stop_Rotate();
    void btnDadSon_Jump();
    void btnDadSon_Wheels_Sound_enable(bool flag);
    // The hopping zombie.
    void btnJiangShi_Left();
    void btnJiangShi_Left_Stop();
    void btnJiangShi_Right();
    void btnJiangShi_Right_Stop();
    void btnJiangShi_ShortLeg();
    void btnJiangShi_ShortLeg_Stop();
    void btnJiangShi_Rotate_Left();
    void btnJiangShi_Rotate_Right();
    void btnJiangShi_Stop_Rotate();
    // The rocket wheelchair.
    void btnWheelsChair_Left();
    void btnWheelsChair_Left_Stop();
    void btnWheelsChair_Right();
    void btnWheelsChair_Right_Stop();
    void btnWheelsChair_Rocket();
    void btnWheelsChair_Rocket_Stop();
    void btnWheelsChair_Rotate_Left();
    void btnWheelsChair_Rotate_Right();
    void btnWheelsChair_Stop_Rotate();
    // The motorbike: each control held on its own, as its keys are.
    void btnBike_Throttle();
    void btnBike_Throttle_Stop();
    void btnBike_Brake();
    void btnBike_Brake_Stop();
    void btnBike_LeanBack();
    void btnBike_LeanBack_Stop();
    void btnBike_LeanForward();
    void btnBike_LeanForward_Stop();

private:
    /// The motorbike buttons a finger is on, kept across a change of bike.
    struct BikeHeld {
        bool throttle = false, brake = false, leanBack = false, leanForward = false;
    };
    BikeHeld bikeHeld_;

    /// The rider's behaviour of type T, or nothing (with a warning) when there is no rider or it
    /// is another rider: a press in the frame a revive replaces the rider, or a foreign button.
    template <class T>
    T* rider(const char* handler);
};

} // namespace tr
