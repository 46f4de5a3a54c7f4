#pragma once
// Draws a strip of spikes of any width and fits the trap's trigger box to it, so a level sets one
// number instead of copying a row of teeth. The strip starts at its entity's origin and runs to the
// right along local x; the teeth point up along local y.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"
#include "platform/render/Color.h"

namespace tr {

class SpikeRow : public Behaviour {
    TR_COMPONENT_TYPE(SpikeRow)
public:
    static void describe(TypeBuilder<SpikeRow>& t);

    /// Length of the strip, metres.
    float width = 2.f;
    /// Height of the tips above the origin, metres.
    float height = 0.4f;
    /// Wished width of one tooth; the teeth are evened out so that a whole number fits.
    float toothWidth = 0.4f;
    Color metal{0.812f, 0.835f, 0.863f, 1.f};
    Color edge{0.424f, 0.451f, 0.490f, 1.f};
    Color base{0.137f, 0.145f, 0.169f, 1.f};
    Color stripe{0.949f, 0.761f, 0.f, 1.f};
    int sortingOrder = 0;

    void onCreated() override;

    /// Number of teeth the strip is drawn with.
    int teeth() const;
};

} // namespace tr
