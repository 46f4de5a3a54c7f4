/*
 * Builds one page of level buttons when its entity is created. The build order is filtered into a
 * sorted list of level numbers, the length of that list fixes a grid of slots, and each number
 * gets a template copy placed at the slot of the same index. The copies are filled in here, but
 * their lock state is left to each copy's Level behaviour, which works it out at its own start.
 */
#include "game/frontend/LevelButtons.h"

#include <algorithm>
#include <cmath>

#include "game/frontend/GoToScene.h"
#include "game/frontend/Level.h"
#include "game/level/LevelNames.h"
#include "game/level/LevelTimer.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace tr {

void LevelButtons::describe(TypeBuilder<LevelButtons>& t) {
    t.field("world", &LevelButtons::world).field("buttonTemplate", &LevelButtons::buttonTemplate);
    t.field("areaCentre", &LevelButtons::areaCentre).field("areaSize", &LevelButtons::areaSize);
    t.field("maxButtonSize", &LevelButtons::maxButtonSize);
    t.field("Empty", &LevelButtons::Empty);
    t.field("buttonColor", &LevelButtons::buttonColor).field("outlineColor", &LevelButtons::outlineColor);
}

std::vector<int> LevelButtons::levelsInBuild(const std::vector<std::string>& buildOrder, int world) {
    std::vector<int> levels;
    for (const std::string& name : buildOrder) {
        int w = 0, l = 0;
        // The cap is on the level number, not on how many were found: level 16 is left out even
        // when the build holds only a few levels.
        if (GoToScene::levelOfScene(name, w, l) && w == world && l <= kMaxLevels) levels.push_back(l);
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

std::vector<LevelButtons::Slot> LevelButtons::layout(int count, glm::vec2 area, float maxSize) {
    std::vector<Slot> slots;
    if (count <= 0) return slots;
    // Both divisions round up. Seven buttons give (7 + 4) / 5 = 2 rows of at most (7 + 1) / 2 = 4,
    // so they sit 4 and 3 rather than 5 and 2.
    const int rows = (count + 4) / 5;
    const int perRow = (count + rows - 1) / rows;
    const glm::vec2 cell{area.x / float(perRow), area.y / float(rows)};
    // A gap of a fifth of a button between rows; rows spread wider when the page has the room.
    const float size = std::min(maxSize, std::min(cell.x, cell.y) / 1.2f);
    // Seven buttons on the default 1100 by 330 area have cells of 275 by 165, a size of 137.5 and
    // a step of 206.25 by 165.
    const glm::vec2 step{std::min(cell.x, size * 1.5f), std::min(cell.y, size * 1.25f)};
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const int col = i % perRow;
        // Each row is centred on its own count, so a short last row stays in the middle, and y
        // falls from row to row. In the example of seven, row 0 starts at (-309.375, 82.5) and row
        // 1 at (-206.25, -82.5).
        slots.push_back({{(float(col) - float(inRow - 1) * 0.5f) * step.x,
                          (float(rows - 1) * 0.5f - float(row)) * step.y},
                         size});
    }
    return slots;
}

void LevelButtons::onCreated() {
    AssetProvider* assets = engineRef().assets();
    if (!assets) return;
    if (!buttonTemplate) {
        Log::get().warn("LevelButtons " + entity()->path() + ": no button template");
        return;
    }
    const std::vector<int> levels = levelsInBuild(assets->buildOrder(), world);
    if (Empty) Empty->setActive(levels.empty());
    const std::vector<Slot> slots = layout(int(levels.size()), areaSize, maxButtonSize);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int level = levels[i];
        const std::string scene = levels::sceneName(world, level);
        // Named and numbered before anything of it starts: the Level behaviour reads both at start.
        Entity* slot = engineRef().instantiateAsChild(buttonTemplate.tmpl, entity());
        if (!slot) continue;
        slot->setName("Slot" + std::to_string(level));
        if (auto* rect = slot->get<UiRect>()) {
            // The template is drawn for its own size; the entity's scale fits it to the slot.
            rect->position = areaCentre + slots[i].position;
            // The floor of 1 keeps a template without a size from dividing by zero.
            const float own = std::max(1.f, std::max(rect->size.x, rect->size.y));
            slot->setLocalScale(glm::vec3(slots[i].size / own));
        }
        Entity* button = slot->find("Button");
        Level* lv = button ? button->get<Level>() : nullptr;
        if (!lv) {
            Log::get().warn("LevelButtons " + entity()->path() + ": the button template has no Button/Level");
            slot->destroy();
            continue;
        }
        // Level takes its scene name from the entity's name, so the button must bear the full
        // scene name. From here on it is no longer called "Button", and the code below keeps to
        // the pointer.
        button->setName(scene);
        lv->world = world;
        lv->level = level;
        if (buttonColor.a > 0.f)
            if (auto* face = button->get<UiImage>()) face->color = buttonColor;
        if (outlineColor.a > 0.f)
            for (Entity* e : {button, slot->find("Locked")})
                if (auto* img = e ? e->get<UiImage>() : nullptr) img->outlineColor = outlineColor;
        const std::string number = std::to_string(level);
        for (const char* label : {"Number", "Caption"})
            for (Entity* holder : {button->find(label), slot->find(std::string("Locked/") + label)})
                if (UiText* text = holder ? holder->get<UiText>() : nullptr)
                    text->setText(std::string(label) == "Number" ? number : levels::caption(world, level));
        // A level won before shows its best time where the caption was.
        if (const int best = LevelTimer::bestMs(world, level); best > 0) {
            // The caption gives way only when there is a "Best" text to replace it; a template
            // without one keeps its caption.
            Entity* caption = button->find("Caption");
            Entity* holder = button->find("Best");
            if (UiText* text = holder ? holder->get<UiText>() : nullptr) {
                text->setText(LevelTimer::format(best));
                holder->setActive(true);
                if (caption) caption->setActive(false);
            }
        }
    }
}

} // namespace tr
