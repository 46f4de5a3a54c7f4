/*
 * Plays one named state at a time on the animator's entity and those below it. Loading reads the
 * states and puts off checking their track paths until the tree exists; play() then picks a state,
 * looks up its targets and shows its first pose, and onFrame() moves the clock and writes the
 * sampled values. current_ points into the states list, so that list must not change while a state
 * is in use.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace tr {

namespace {

Entity* lookUp(Entity& self, const std::string& path) { return path.empty() ? &self : self.find(path); }

/// The path at which the loader finds `e` again, from where its references resolve.
std::string pathFromScope(const Entity& e, const LoadContext& ctx) {
    std::string path;
    // Climbs to the scope root and leaves its name out: a coin in a panel directly under the root
    // gives "panel/coin", and the root itself gives an empty path. If the root is not met on the
    // way, the path starts at the topmost parent.
    for (const Entity* p = &e; p; p = p->parent()) {
        if (p == ctx.scopeRoot) return path;
        path = path.empty() ? p->name() : p->name() + "/" + path;
    }
    return path;
}

// Replaces the colour of sprites and images on the entity and everything below it; their earlier
// colours are not blended in.
void tint(Entity& e, Color c) {
    for (auto* s : e.getAll<Sprite>()) s->setColor(c);
    for (auto* i : e.getAll<UiImage>()) i->setColor(c);
    for (std::size_t i = 0; i < e.childCount(); ++i) tint(*e.child(i), c);
}

} // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
    t.fieldWith("states", "{\"state\": {length, loop, tracks}}",
                [](Animator& a, const FieldValue& j, const LoadContext& ctx, std::string& err) {
                    if (!readAnimStates(j, a.states, ctx, err)) return false;
                    // Track paths are relative to the animator's own entity: check them once the
                    // whole tree exists.
                    Animator* self = &a;
                    // The check runs later and works through self, so the animator must still be
                    // at the same address by then.
                    ctx.defer(pathFromScope(*a.entity(), ctx), [self](Entity*, std::string& e) {
                        for (const AnimState& s : self->states)
                            for (std::size_t i = 0; i < s.tracks.size(); ++i)
                                if (!lookUp(*self->entity(), s.tracks[i].path)) {
                                    e = "state \"" + s.name + "\", track " + std::to_string(i) +
                                        ": no entity at \"" + s.tracks[i].path + "\" below " +
                                        self->entity()->name();
                                    return false;
                                }
                        return true;
                    });
                    return true;
                });
    t.field("defaultState", &Animator::defaultState).field("unscaledTime", &Animator::unscaledTime);
    t.handler("play", &Animator::play);
    t.handler("SetTrigger", &Animator::SetTrigger);
}

// If two states share a name, the first one is found.
const AnimState* Animator::findState(const std::string& name) const {
    for (const AnimState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// An unknown name leaves the running state as it is. Naming the current state starts it again from
// 0.
void Animator::play(const std::string& state) {
    const AnimState* s = findState(state);
    if (!s) {
        Log::get().warn("animator on " + entity()->path() + " has no state \"" + state + "\"");
        return;
    }
    current_ = s;
    time_ = 0;
    playing_ = true;
    targets_.clear();
    // One entry is added per track, even when nothing is found, because apply() pairs tracks and
    // targets by index.
    for (const AnimTrack& t : s->tracks) targets_.emplace_back(lookUp(*entity(), t.path));
    // Shows the pose at time 0 right away instead of waiting for the next frame.
    apply();
}

// Each time it is enabled the default state starts from the beginning.
void Animator::onEnabled() {
    if (!defaultState.empty()) play(defaultState);
}

void Animator::onFrame() {
    if (!playing_ || !current_) return;
    const Time& clock = engineRef().time();
    time_ += unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    if (time_ >= current_->length) {
        if (current_->loop) {
            // Keeps the overshoot so a loop does not drift: with length 1, a time of 1.05 goes on
            // from 0.05.
            time_ = std::fmod(time_, current_->length);
        } else {
            // Stopping exactly at the end lets the apply() below write the final pose once more
            // before playing ends.
            time_ = current_->length;
            playing_ = false;
        }
    }
    apply();
}

void Animator::apply() {
    // A track may switch entities off, this one included: the state it reads stays valid.
    const AnimState* s = current_;
    for (std::size_t i = 0; i < s->tracks.size() && i < targets_.size(); ++i) {
        Entity* e = targets_[i].get();
        if (!e) continue;
        const AnimTrack& t = s->tracks[i];
        const glm::vec4 v = t.sample(time_);
        switch (t.property) {
        case AnimProperty::Position:
            // An entity with a UiRect is moved through its rectangle, which takes x and y only.
            if (auto* r = e->get<UiRect>())
                r->position = {v.x, v.y};
            else
                e->setLocalPosition({v.x, v.y, t.keepZ ? e->localPosition().z : v.z});
            break;
        case AnimProperty::Rotation:
            e->setLocalAngle(v.x);
            break;
        case AnimProperty::Scale:
            e->setLocalScale({v.x, v.y, v.z});
            break;
        case AnimProperty::Active:
            // Switches the entity only when its state differs, not on every frame.
            if (e->activeSelf() != (v.x > 0.5f)) e->setActive(v.x > 0.5f, false);
            break;
        case AnimProperty::Color:
            tint(*e, Color{v.x, v.y, v.z, v.w});
            break;
        }
        if (current_ != s) return; // switching an entity on may have started another state
    }
}

} // namespace tr
