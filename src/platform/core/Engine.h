#pragma once
// The engine's frame loop and the services every behaviour reaches: time, scenes, templates,
// routines and input. Engine::frame() reads in the order of the timing model.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/DataError.h"
#include "platform/core/Entity.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace tr {

/// A module that takes part in the frame (physics, audio, drawing). Called in registration order.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    /// Stage 1: feed input (window events, scripted input).
    virtual void input(Engine&) {}
    /// Stage 3, after every behaviour's physics step: move bodies, step, write back, deliver events.
    virtual void physicsStep(Scene&, float /*dt*/) {}
    /// Stage 7: draw the frame.
    virtual void draw(Engine&) {}
    /// A scene was loaded and its behaviours created.
    virtual void sceneLoaded(Scene&) {}
};

/// A scene change spread over frames, as a loading screen wants it: the progress moves on a step
/// each frame (on the main thread; the scene itself is built in one go at the switch), and the
/// switch waits at 0.9 until allowSceneActivation is set.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// While false, the load stops at 0.9 and the old scene stays.
    bool allowSceneActivation = true;

private:
    friend class Engine;
    std::string name;
    float progress_ = 0.f;
    bool done_ = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine currently running (the newest one constructed and not destroyed).
    static Engine* current();

    // Time -----------------------------------------------------------------------------------
    const Time& time() const { return time_; }
    /// How far the frame has got from the last physics step towards the next, 0..1: drawing
    /// blends body poses by it.
    float physicsAlpha() const {
        return time_.fixedDeltaTime > 0 ? accumulator_ / time_.fixedDeltaTime : 0.f;
    }
    float timeScale() const { return time_.timeScale; }
    void setTimeScale(float s);
    /// Freezes game time while an overlay (an ad) is up, without touching the time scale.
    void setSuspended(bool s) { suspended_ = s; }
    bool suspended() const { return suspended_; }

    // Scenes ---------------------------------------------------------------------------------
    Scene* activeScene() const { return active_.get(); }
    /// Where entities kept across scene changes live.
    Scene& persistentScene() { return *persistent_; }
    void keepAcrossScenes(Entity* root);
    /// Requests a scene change at the end of this frame. False when the name is unknown.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    void reloadScene();
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    /// Loads a scene right now (start-up, tests). False with every problem in `errors` when the data
    /// is bad.
    bool loadSceneNow(const std::string& name, DataErrors* errors = nullptr);
    /// Same, with the problems as text, one a line (what a failed test prints).
    bool loadSceneNow(const std::string& name, std::string* error);
    int sceneCount() const;
    int buildIndexOf(const std::string& name) const;
    std::string sceneNameAt(int index) const;
    /// Replaces the active scene by an empty one (tests and tools build into it by code).
    Scene& newScene(const std::string& name);
    /// Set when a scene change failed on bad data; the app reports them and stops.
    const DataErrors& fatalErrors() const { return fatal_; }

    // Lookups across the active and persistent scenes -----------------------------------------
    Entity* find(std::string_view nameOrPath) const;
    Entity* findWithTag(std::string_view tag) const;
    std::vector<Entity*> findAllWithTag(std::string_view tag) const;

    // Templates ------------------------------------------------------------------------------
    void setAssets(AssetProvider* assets) { assets_ = assets; }
    AssetProvider* assets() const { return assets_; }
    const Template* loadTemplate(const std::string& name);
    /// Creates the template at a world position, unrotated (or with `rotation`), at the top of the
    /// active scene; its behaviours are created at once and start before their first step.
    Entity* instantiate(const Template* t, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0));
    /// Creates the template as a child of `parent` at its local origin.
    Entity* instantiateAsChild(const Template* t, Entity* parent);

    // Systems --------------------------------------------------------------------------------
    void addSystem(FrameSystem* s) { systems_.push_back(s); }
    void removeSystem(FrameSystem* s);
    RoutineScheduler& routines() { return routines_; }
    Lifecycle& lifecycle() { return lifecycle_; }
    Input& input() { return input_; }

    // The frame ------------------------------------------------------------------------------
    /// Runs one frame that took `unscaledDelta` seconds of real (or simulated) time.
    void frame(float unscaledDelta);
    /// Quit request from the game or the window.
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // For entities and the data layer --------------------------------------------------------
    /// Runs "when created" for new behaviours of an entity tree that is active, in creation order.
    void createBehaviours(Entity* root) { lifecycle_.create(root); }
    void requestDestroy(Entity* e, float delay);
    void requestDestroy(Component* c);
    std::uint64_t nextSerial() { return ++serial_; }
    std::uint64_t nextMoveStamp() { return ++moveStamp_; }
    /// An entity was moved by code. Physics asks which ones since its last step, so that it
    /// pushes only those into their bodies instead of checking every body and collider.
    void noteMoved(Entity* e);
    /// Hands over the entities moved since the last call (each once; some may be gone). False
    /// when too many moved to keep the list: then anything may have moved.
    bool takeMoved(std::vector<Ref<Entity>>& out);
    /// Counts changes of parent: what hangs below an entity changed.
    void noteReparented() { ++treeVersion_; }
    std::uint64_t treeVersion() const { return treeVersion_; }

private:
    void physicsStage(float scaledDelta);
    void flushDestroyed();
    void applySceneChange();
    bool buildInto(std::unique_ptr<Scene>& scene, DataErrors& errors);

    Time time_;
    bool suspended_ = false;
    bool quit_ = false;
    float accumulator_ = 0.f;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    AssetProvider* assets_ = nullptr;
    std::vector<FrameSystem*> systems_;
    RoutineScheduler routines_;
    Lifecycle lifecycle_{routines_};
    Input input_;
    bool destroyedThisFrame_ = false;
    struct DelayedDestroy {
        Ref<Entity> entity;
        double at;
    };
    std::vector<DelayedDestroy> delayed_;
    std::vector<Entity*> toFree_;
    std::vector<Component*> componentsToFree_;
    std::string pendingScene_;
    std::shared_ptr<AsyncLoad> async_;
    DataErrors fatal_;
    std::uint64_t serial_ = 0;
    std::uint64_t moveStamp_ = 0;
    std::vector<Ref<Entity>> moved_;
    std::uint64_t movedEpoch_ = 1;
    bool movedOverflow_ = false;
    std::uint64_t treeVersion_ = 0;
    Engine* previous_ = nullptr;
};

} // namespace tr
