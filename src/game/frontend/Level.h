#pragma once
// A level button of the level select: locked until its world's stored progress reaches it; when
// pressed it records the choice and loads the level scene that bears the button's name.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Level : public Behaviour {
    TR_COMPONENT_TYPE(Level)
public:
    static void describe(TypeBuilder<Level>& t);

    int level = 1;
    int world = 1;
    Ref<Entity> Locked;
    std::string levelName;
    int highestLevel = 1;

    void onStart() override;
    void OnClick_Loadlevel();

    /// The stored key of a world's progress: "World" + number + "HighestLevel" ("BikeHighestTrack"
    /// for the motorbike tracks).
    static std::string progressKey(int world);
    /// The stored progress of a world; 1 when nothing is stored.
    static int storedProgress(int world);
};

} // namespace tr
