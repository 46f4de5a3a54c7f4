#pragma once
// Anything attached to an entity: engine parts (bodies, colliders, joints, sprites, sound sources,
// UI elements) and the game's behaviours.
#include <string_view>

#include "platform/core/Ref.h"

namespace tr {

class Entity;
class Scene;
class Engine;

class Component : public Object {
public:
    ~Component() override = default;

    /// The registered type name ("Body", "GameManager"); also the name used in scene files.
    virtual std::string_view typeName() const = 0;

    Entity* entity() const { return entity_; }
    Scene* scene() const;
    Engine* engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and on an entity that is active in the scene.
    bool isActiveAndEnabled() const;

    // Engine hooks, called by the entity. Default: nothing.
    /// After the component was attached and its fields were set (for engine parts: build resources).
    virtual void onAttached() {}
    /// The component stopped or started taking part: its entity's active state or its enabled flag changed.
    virtual void onLiveChanged(bool /*live*/) {}
    /// The entity's layer changed.
    virtual void onLayerChanged() {}
    /// The entity's tag changed.
    virtual void onTagChanged() {}
    /// The entity (or this component) is being destroyed; Refs already read as empty.
    virtual void onDestroying() {}

protected:
    friend class Entity;
    friend class Engine;
    virtual void enabledChanged() {}
    Entity* entity_ = nullptr;
    bool enabled_ = true;
};

/// Declares the registered type name of a component class.
#define TR_COMPONENT_TYPE(T)                                                                                 \
public:                                                                                                      \
    static constexpr std::string_view kTypeName = #T;                                                        \
    std::string_view typeName() const override { return kTypeName; }

} // namespace tr
