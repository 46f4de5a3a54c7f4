#pragma once
// One world's page of the level select: a button for each of the world's levels in the build
// order (up to 15), laid out in rows that fit the page. Adding a scene named World<w>_Level<l>
// (Bike_Track<n> for the motorbike's page) to the build is all it takes for its button to appear; each button
// is a copy of one template and locks itself by the stored progress like any other level button.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"
#include "platform/render/Color.h"
#include "platform/render/ColorCodec.h"

namespace tr {

class LevelButtons : public Behaviour {
    TR_COMPONENT_TYPE(LevelButtons)
public:
    static void describe(TypeBuilder<LevelButtons>& t);

    static constexpr int kMaxLevels = 15;

    /// The world whose levels this page shows.
    int world = 1;
    /// One slot: a root with a child "Button" (Button and Level behaviours, a "Number" and a
    /// "Caption" text) and a child "Locked" drawn over it.
    TemplateRef buttonTemplate;
    /// Reference pixels: where the buttons go on the page, and the largest a button may be.
    glm::vec2 areaCentre{0.f, -75.f};
    glm::vec2 areaSize{1100.f, 330.f};
    float maxButtonSize = 200.f;
    /// The world's colours for the button's face and for the outline of the button and its lock;
    /// left out (transparent), the template's own.
    Color buttonColor = colors::transparent;
    Color outlineColor = colors::transparent;
    /// Shown while the build holds no level of this world ("coming soon"); optional.
    Ref<Entity> Empty;

    void onCreated() override;

    /// The level numbers of `world` in a build order, in rising order, at most kMaxLevels.
    static std::vector<int> levelsInBuild(const std::vector<std::string>& buildOrder, int world);

    struct Slot {
        glm::vec2 position; ///< centre, reference pixels, relative to the area's centre
        float size;         ///< width and height, reference pixels
    };
    /// Where `count` buttons go: up to five in a row, rows as even as they can be, as large as
    /// the area lets them be.
    static std::vector<Slot> layout(int count, glm::vec2 area, float maxSize);
};

} // namespace tr
