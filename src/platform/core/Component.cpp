/*
 * Reaches scene and engine through the entity, and reports changes of the enabled flag.
 */
#include "platform/core/Component.h"

#include "platform/core/Entity.h"
#include "platform/core/Scene.h"

namespace tr {

Scene* Component::scene() const { return entity_ ? entity_->scene() : nullptr; }
Engine* Component::engine() const { return entity_ ? entity_->engine() : nullptr; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the hooks run, since they may ask isActiveAndEnabled(), as SoundSource::play()
    // does.
    enabled_ = on;
    if (entity_ && entity_->activeInHierarchy() && alive()) onLiveChanged(on);
    enabledChanged();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && alive() && entity_ && entity_->activeInHierarchy();
}

} // namespace tr
