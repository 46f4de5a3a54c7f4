/*
 * Lets the player choose a motorbike and keeps the choice in storage under the bike controller's
 * key. Storage is the single source of truth: the panel holds no copy of the choice, and show()
 * reads it afresh to set the marks and the text. Selecting therefore stores first and refreshes
 * afterwards.
 */
#include "game/frontend/BikeGarage.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/riders/motorbike/BikeController.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/UiText.h"

namespace tr {

void BikeGarage::describe(TypeBuilder<BikeGarage>& t) {
    t.field("panel", &BikeGarage::panel)
        .field("chosenMarks", &BikeGarage::chosenMarks)
        .field("txtChosen", &BikeGarage::txtChosen);
    t.handler("OnClick_SelectBike", &BikeGarage::OnClick_SelectBike)
        .handler("OnClick_Open", &BikeGarage::OnClick_Open)
        .handler("OnClick_Close", &BikeGarage::OnClick_Close);
}

int BikeGarage::storedModel() {
    const int n = Services::storage().get(BikeController::kSelectedKey, 1);
    // A stored number outside the range, such as 0, counts as model 1, the same as no stored
    // choice.
    return n >= 1 && n <= kModels ? n : 1;
}

const char* BikeGarage::modelName(int number) {
    switch (number) {
    case 2:
        return "Feather";
    case 3:
        return "Comet";
    default:
        return "Bulldog";
    }
}

void BikeGarage::onStart() { show(); }

void BikeGarage::show() {
    const int chosen = storedModel();
    // Models count from 1 and the list from 0, so the mark at index 1 belongs to model 2. Empty
    // entries are skipped.
    for (std::size_t i = 0; i < chosenMarks.size(); ++i)
        if (Entity* mark = chosenMarks[i].get()) mark->setActive(int(i) + 1 == chosen);
    if (UiText* text = txtChosen.get()) text->setText(std::string("Riding: ") + modelName(chosen));
}

void BikeGarage::OnClick_SelectBike(int number) {
    // Refused before anything is stored, so a wrongly bound button leaves the earlier choice in
    // place.
    if (number < 1 || number > kModels) {
        Log::get().warn("BikeGarage: there is no bike model " + std::to_string(number));
        return;
    }
    if (auto* sm = SoundManager::instance.get()) sm->soundButton();
    Services::storage().set(BikeController::kSelectedKey, number);
    Log::get().info(std::string("bike chosen: ") + std::to_string(number) + " " + modelName(number));
    show();
}

void BikeGarage::OnClick_Open() {
    if (auto* sm = SoundManager::instance.get()) sm->soundButton();
    // Refreshed before the panel appears, so it opens with the current choice marked.
    show();
    if (Entity* p = panel.get())
        p->setActive(true);
    else
        Log::get().warn("BikeGarage: no panel to open");
}

void BikeGarage::OnClick_Close() {
    if (auto* sm = SoundManager::instance.get()) sm->soundButton();
    if (Entity* p = panel.get()) p->setActive(false);
}

} // namespace tr
