#pragma once
// The garage of the menu: the player picks one of the three motorbikes, and the choice is stored
// ("selectedBike") for every track from then on. The chosen card carries its mark, from the stored
// value, whenever the menu opens.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class UiText;

class BikeGarage : public Behaviour {
    TR_COMPONENT_TYPE(BikeGarage)
public:
    static void describe(TypeBuilder<BikeGarage>& t);

    static constexpr int kModels = 3;

    /// The panel the menu's garage button opens.
    Ref<Entity> panel;
    /// One mark per model, in model order: shown on the chosen one only.
    std::vector<Ref<Entity>> chosenMarks;
    /// The line that names the chosen model; optional.
    Ref<UiText> txtChosen;

    void onStart() override;

    /// Stores model `number` (1 to 3) as the one to ride; anything else is refused with a warning.
    void OnClick_SelectBike(int number);
    void OnClick_Open();
    void OnClick_Close();

    /// The stored model, 1 when nothing (or no model of ours) is stored: the tracks then ride
    /// their own bike, which is model 1.
    static int storedModel();
    /// "Bulldog" (heavy), "Feather" (light), "Comet" (fast).
    static const char* modelName(int number);

private:
    void show();
};

} // namespace tr
