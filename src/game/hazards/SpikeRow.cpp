/*
 * Builds the spike strip once, when the component is created, from its width, height and tooth
 * width: a base plate, one polygon for the teeth and a series of stripes, each a sprite added to
 * the same entity. A BoxCollider already on that entity is then resized to match. The sprites take
 * rising sorting orders, from plate to teeth to stripes.
 */
#include "game/hazards/SpikeRow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"

namespace tr {

namespace {

constexpr float kBaseHeight = 0.16f;
constexpr float kToothFoot = 0.12f;
constexpr float kStripeStep = 0.5f;

// The isfinite test turns away infinity, which v > 0 alone would let through.
bool positive(float v) { return std::isfinite(v) && v > 0.f; }

} // namespace

void SpikeRow::describe(TypeBuilder<SpikeRow>& t) {
    // Zero or negative sizes must not get in: teeth() divides by toothWidth, and the outline is
    // laid out from width.
    auto positiveField = [&t](const char* name, float SpikeRow::*member) {
        t.fieldWith(name, "a number above 0",
                    [member](SpikeRow& s, const FieldValue& j, const LoadContext&, std::string&) {
                        if (!j.is_number() || !positive(j.get<float>())) return false;
                        s.*member = j.get<float>();
                        return true;
                    });
    };
    positiveField("width", &SpikeRow::width);
    positiveField("height", &SpikeRow::height);
    positiveField("toothWidth", &SpikeRow::toothWidth);
    t.field("metal", &SpikeRow::metal)
        .field("edge", &SpikeRow::edge)
        .field("base", &SpikeRow::base)
        .field("stripe", &SpikeRow::stripe)
        .field("sortingOrder", &SpikeRow::sortingOrder);
}

int SpikeRow::teeth() const { return std::max(1, int(std::lround(width / toothWidth))); }

void SpikeRow::onCreated() {
    Entity* e = entity();
    // Keeps the tips at 0.21 or higher, so that they stand clear of the plate's top at 0.16 even
    // when height is set very low.
    const float tipY = std::max(height, kBaseHeight + 0.05f);

    auto* plate = e->add<Sprite>();
    plate->shape = SpriteShape::Rect;
    plate->size = {width, kBaseHeight};
    plate->offset = {width / 2.f, kBaseHeight / 2.f};
    plate->color = base;
    plate->sortingOrder = sortingOrder;

    // One outline for the whole row: a concave polygon draws in one go and keeps the edge unbroken.
    auto* row = e->add<Sprite>();
    row->shape = SpriteShape::Polygon;
    row->color = metal;
    row->outlineColor = edge;
    row->outlineWidth = 0.025f;
    row->sortingOrder = sortingOrder + 1;
    const int n = teeth();
    const float step = width / float(n);
    // The outline starts at the left foot, adds a tip and a right foot for each tooth, then closes
    // along a thin strip 0.02 below the feet. Five teeth make 13 points.
    row->points.push_back({0.f, kToothFoot});
    for (int i = 0; i < n; ++i) {
        row->points.push_back({step * (float(i) + 0.5f), tipY});
        row->points.push_back({step * float(i + 1), kToothFoot});
    }
    row->points.push_back({width, kToothFoot - 0.02f});
    row->points.push_back({0.f, kToothFoot - 0.02f});

    // Warning stripes along the plate, cut off where the plate ends.
    for (float x = 0.f; x + 0.22f <= width + 1e-4f; x += kStripeStep) {
        auto* s = e->add<Sprite>();
        s->shape = SpriteShape::Polygon;
        s->color = stripe;
        s->sortingOrder = sortingOrder + 2;
        // The top edge leans left by 0.08, which would put the first stripe's corner at -0.08,
        // outside the plate.
        const float lo = std::max(0.f, x - 0.08f);
        s->points = {{x, 0.02f}, {x + 0.22f, 0.02f}, {x + 0.14f, 0.14f}, {lo, 0.14f}};
    }

    if (auto* box = e->get<BoxCollider>()) {
        // Trims the box by 0.04 at top and bottom: with tips at 0.4 it spans 0.04 to 0.36.
        const float lo = 0.04f;
        box->setSize({width, tipY - 2.f * lo});
        box->setOffset({width / 2.f, tipY / 2.f});
    }
}

} // namespace tr
