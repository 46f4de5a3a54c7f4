/*
 * Runs the program's frame and owns the scenes: the active one and a persistent one for entities
 * that outlive scene changes. frame() advances the clocks, then takes input, starts, physics,
 * frame step, routines and late step in turn, and leaves destruction, drawing and the scene change
 * to its end. Requests made by game code are therefore mostly notes: loadScene() fills
 * pendingScene_ and requestDestroy() fills toFree_ or delayed_, which applySceneChange() and
 * flushDestroyed() act on once behaviours have run. Lookups try the active scene before the
 * persistent one.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"

namespace tr {

namespace {
Engine* g_engine = nullptr;
}

Engine* Engine::current() { return g_engine; }

// The engine current until now is remembered, so that the destructor can put it back when one
// engine lives inside another's lifetime.
Engine::Engine() : persistent_(std::make_unique<Scene>(this, "(kept)", -1)), previous_(g_engine) {
    g_engine = this;
}

Engine::~Engine() {
    active_.reset();
    persistent_.reset();
    lifecycle_.clear();
    if (g_engine == this) g_engine = previous_;
}

Scene& Engine::newScene(const std::string& name) {
    if (active_) {
        active_->closeAll();
        lifecycle_.compact();
        destroyedThisFrame_ = false;
        // toFree_ and componentsToFree_ hold raw pointers, so they must be empty before active_
        // releases what they point to.
        toFree_.clear();
        componentsToFree_.clear();
        delayed_.clear();
        active_.reset();
    }
    active_ = std::make_unique<Scene>(this, name, buildIndexOf(name));
    return *active_;
}

void Engine::setTimeScale(float s) {
    if (s < 0) s = 0;
    if (Log::get().tracing() && s != time_.timeScale) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "timescale %g", double(s));
        Log::get().trace(buf);
    }
    time_.timeScale = s;
}

// Scenes -----------------------------------------------------------------------------------------

void Engine::keepAcrossScenes(Entity* e) {
    if (!e || !e->alive() || e->scene() == persistent_.get()) return;
    if (e->parent()) {
        Log::get().warn("only a top-level entity can be kept across scenes: " + e->path());
        return;
    }
    Scene* from = e->scene();
    auto owned = from->detach(e);
    if (!owned) return;
    owned->setSceneRecursive(persistent_.get());
    persistent_->attachRoot(std::move(owned));
}

int Engine::sceneCount() const { return assets_ ? int(assets_->buildOrder().size()) : 0; }

int Engine::buildIndexOf(const std::string& name) const {
    if (!assets_) return -1;
    const auto& order = assets_->buildOrder();
    auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? -1 : int(it - order.begin());
}

std::string Engine::sceneNameAt(int index) const {
    if (!assets_ || index < 0 || index >= sceneCount()) return {};
    return assets_->buildOrder()[std::size_t(index)];
}

bool Engine::loadScene(const std::string& name) {
    if (buildIndexOf(name) < 0) {
        Log::get().warn("no scene named " + name + " in the build");
        return false;
    }
    // Only noted: the running scene stays until applySceneChange() at the end of the frame, and a
    // later request in the same frame replaces this one.
    pendingScene_ = name;
    return true;
}

bool Engine::loadScene(int buildIndex) {
    std::string name = sceneNameAt(buildIndex);
    if (name.empty()) {
        Log::get().warn("no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    pendingScene_ = name;
    return true;
}

void Engine::reloadScene() {
    if (active_) pendingScene_ = active_->name();
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(const std::string& name) {
    if (buildIndexOf(name) < 0) {
        Log::get().warn("no scene named " + name + " in the build");
        return nullptr;
    }
    async_ = std::make_shared<AsyncLoad>();
    async_->name = name;
    return async_;
}

bool Engine::buildInto(std::unique_ptr<Scene>& scene, DataErrors& errors) {
    if (!assets_) {
        errors.push_back({{}, {}, "no assets to load scenes from"});
        return false;
    }
    return assets_->buildScene(*scene, errors);
}

bool Engine::loadSceneNow(const std::string& name, DataErrors* errors) {
    DataErrors local;
    DataErrors& out = errors ? *errors : local;
    if (buildIndexOf(name) < 0) {
        out.push_back({{}, {}, "no scene named " + name + " in the build"});
        return false;
    }
    // From here the old scene is gone, so a failed build leaves no scene to return to;
    // applySceneChange() then quits.
    newScene(name);
    if (!buildInto(active_, out)) return false;
    // Indexed, with the size read on each turn, because onCreated() may add roots and move the
    // list's storage.
    for (std::size_t i = 0; i < active_->roots().size(); ++i) createBehaviours(active_->roots()[i].get());
    Log::get().trace("scene-loaded " + name);
    for (auto* s : systems_) s->sceneLoaded(*active_);
    return true;
}

bool Engine::loadSceneNow(const std::string& name, std::string* error) {
    DataErrors errors;
    const bool loaded = loadSceneNow(name, &errors);
    if (error) {
        error->clear();
        for (const DataError& e : errors) *error += (error->empty() ? "" : "\n") + e.text();
    }
    return loaded;
}

void Engine::applySceneChange() {
    if (async_ && !async_->done_) {
        // Starting from 0, progress reads 0.3, 0.6 and 0.9 on successive frames, then waits there
        // until activation is allowed. The name then replaces any pending one and is loaded in
        // this same call.
        async_->progress_ = std::min(0.9f, async_->progress_ + 0.3f);
        if (async_->progress_ >= 0.9f && async_->allowSceneActivation) {
            async_->progress_ = 1.f;
            async_->done_ = true;
            pendingScene_ = async_->name;
            async_.reset();
        }
    }
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    // A moved-from string has no certain value, hence the clear. It comes before the load, so a
    // scene asked for while loading stays pending for the next frame.
    pendingScene_.clear();
    DataErrors errors;
    if (!loadSceneNow(name, &errors)) {
        for (const DataError& e : errors) Log::get().error(e.text());
        fatal_ = std::move(errors);
        quit_ = true;
    }
}

Entity* Engine::find(std::string_view nameOrPath) const {
    if (active_)
        if (Entity* e = active_->find(nameOrPath)) return e;
    return persistent_->find(nameOrPath);
}

Entity* Engine::findWithTag(std::string_view tag) const {
    if (active_)
        if (Entity* e = active_->findWithTag(tag)) return e;
    return persistent_->findWithTag(tag);
}

std::vector<Entity*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    if (active_) out = active_->findAllWithTag(tag);
    auto more = persistent_->findAllWithTag(tag);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// Templates --------------------------------------------------------------------------------------

const Template* Engine::loadTemplate(const std::string& name) {
    return assets_ ? assets_->findTemplate(name) : nullptr;
}

Entity* Engine::instantiate(const Template* t, glm::vec3 position, glm::quat rotation) {
    if (!t || !assets_ || !active_) return nullptr;
    Entity* root = assets_->instantiate(*t, *active_, nullptr);
    if (!root) return nullptr;
    // The pose is set before createBehaviours(), so onCreated() already sees it.
    root->setLocalRotation(rotation);
    root->setLocalPosition(position);
    createBehaviours(root);
    return root;
}

Entity* Engine::instantiateAsChild(const Template* t, Entity* parent) {
    if (!t || !assets_ || !parent || !parent->alive()) return nullptr;
    Entity* root = assets_->instantiate(*t, *parent->scene(), parent);
    if (!root) return nullptr;
    root->setLocalPosition({0, 0, 0});
    createBehaviours(root);
    return root;
}

void Engine::removeSystem(FrameSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// Destruction --------------------------------------------------------------------------------------

void Engine::requestDestroy(Entity* e, float delay) {
    if (!e || !e->alive()) return;
    if (delay > 0.f) {
        // The delay runs on scaled time, so a time scale of 0 holds it. The Ref reads as empty if
        // the entity goes sooner.
        delayed_.push_back({Ref<Entity>(e), time_.time + double(delay)});
        return;
    }
    // From here alive() is false and a second request returns early, but the memory stays until
    // flushDestroyed(), so pointers held during the frame remain valid.
    e->markDestroyed();
    toFree_.push_back(e);
    destroyedThisFrame_ = true;
}

void Engine::requestDestroy(Component* c) {
    if (!c || !c->alive()) return;
    // The lifecycle hears of it before markDead(), while the behaviour still counts as alive.
    if (auto* b = dynamic_cast<Behaviour*>(c)) lifecycle_.destroying(*b);
    c->markDead();
    c->onDestroying();
    componentsToFree_.push_back(c);
    destroyedThisFrame_ = true;
}

void Engine::flushDestroyed() {
    // Delayed destroys whose time has come.
    for (std::size_t i = 0; i < delayed_.size();) {
        if (!delayed_[i].entity) {
            delayed_.erase(delayed_.begin() + long(i));
        } else if (time_.time + 1e-6 >= delayed_[i].at) {
            Entity* e = delayed_[i].entity.get();
            // Taken out before the request, whose hooks may add to delayed_ and move its storage.
            // i stays, since the next item has slid into its place.
            delayed_.erase(delayed_.begin() + long(i));
            requestDestroy(e, 0.f);
        } else {
            ++i;
        }
    }
    if (!destroyedThisFrame_) return;
    // Cleared before the freeing, so a request made by a destructor below sets it again for the
    // next flush.
    destroyedThisFrame_ = false;
    lifecycle_.compact();
    // Only the topmost destroyed entity is freed; it takes its children with it.
    std::vector<Entity*> tops;
    for (Entity* e : toFree_) {
        // With both a car and its wheel destroyed, only the car is listed: freeing the wheel as
        // well would touch memory that went with the car.
        bool parentGoing = false;
        for (Entity* p = e->parent(); p; p = p->parent())
            if (!p->alive()) parentGoing = true;
        if (!parentGoing) tops.push_back(e);
    }
    std::vector<Component*> comps;
    for (Component* c : componentsToFree_)
        if (c->entity()->alive()) comps.push_back(c);
    toFree_.clear();
    componentsToFree_.clear();
    for (Component* c : comps) {
        auto& list = c->entity_->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                   list.end());
    }
    for (Entity* e : tops) {
        if (Entity* p = e->parent()) {
            auto& list = p->children_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == e; }),
                       list.end());
        } else {
            e->scene()->detach(e);
        }
    }
}

// The frame --------------------------------------------------------------------------------------

void Engine::noteMoved(Entity* e) {
    // The stamp lists an entity once however often it moves; takeMoved() raises the epoch, which
    // makes all stamps stale at once without visiting them.
    if (e->movedEpoch_ == movedEpoch_) return;
    e->movedEpoch_ = movedEpoch_;
    // A scene without physics never asks: beyond this many the list only says "anything".
    constexpr std::size_t kMaxMoved = 4096;
    if (moved_.size() < kMaxMoved)
        moved_.emplace_back(e);
    else
        movedOverflow_ = true;
}

bool Engine::takeMoved(std::vector<Ref<Entity>>& out) {
    out.clear();
    out.swap(moved_);
    // False tells the caller that more than 4096 entities moved and that out holds only the first
    // of them.
    const bool complete = !movedOverflow_;
    movedOverflow_ = false;
    ++movedEpoch_;
    return complete;
}

void Engine::physicsStage(float scaledDelta) {
    // Time left over carries to the next frame: with a step of 0.02, 0.01 left plus 0.05 new gives
    // three steps. The cap bounds how many steps one long frame can cause.
    accumulator_ = std::min(accumulator_ + scaledDelta, time_.maxFrameTime);
    const float step = time_.fixedDeltaTime;
    // The tolerance runs a step that rounding left just short; the remainder can then dip below
    // zero, which the last line resets.
    while (accumulator_ + 1e-6f >= step) {
        accumulator_ -= step;
        time_.inPhysicsStep = true;
        time_.deltaTime = step;
        // Run again before each step, so a behaviour added by the step before gets its onStart()
        // before its first onPhysicsStep().
        lifecycle_.runStarts();
        lifecycle_.callRunning(&Behaviour::onPhysicsStep);
        if (active_)
            for (auto* s : systems_) s->physicsStep(*active_, step);
        time_.inPhysicsStep = false;
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

void Engine::frame(float unscaledDelta) {
    const float scale = suspended_ ? 0.f : time_.timeScale;
    const float scaled = unscaledDelta * scale;
    time_.unscaledDeltaTime = unscaledDelta;
    time_.unscaledTime += unscaledDelta;
    time_.time += scaled;
    ++time_.frameCount;
    routines_.scaledNow = time_.time;
    routines_.unscaledNow = time_.unscaledTime;
    routines_.frameNow = time_.frameCount;

    // 1. Input.
    input_.beginFrame();
    for (auto* s : systems_) s->input(*this);
    // 2. Start what is new.
    lifecycle_.runStarts();
    // 3. Physics steps.
    physicsStage(scaled);
    // The physics steps left their fixed step in deltaTime.
    time_.deltaTime = scaled;
    // 4. Frame step.
    lifecycle_.runStarts();
    lifecycle_.callRunning(&Behaviour::onFrame);
    // 5. Timed routines.
    routines_.resumeTimed(time_.time, time_.unscaledTime, time_.frameCount);
    // 6. Late step.
    lifecycle_.runStarts();
    lifecycle_.callRunning(&Behaviour::onLateFrame);
    // 7. End of frame: routines waiting for it, destruction, drawing, scene change.
    routines_.resumeEndOfFrame();
    // Freed before drawing, so systems don't draw dead entities; the scene change comes last, when
    // no stage still needs the old scene.
    flushDestroyed();
    for (auto* s : systems_) s->draw(*this);
    applySceneChange();
}

} // namespace tr
