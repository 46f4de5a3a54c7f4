#pragma once
// Riding a shipped level headless, as the end-to-end tests do: the level scene is built directly
// and its winning input script (tests/e2e/input/<scene in lower case>_win.txt, times counted from
// the level's start) is played into it. Levels are found, not listed: every scene of the build
// order that has such a script is one.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"

namespace bench {

inline const std::filesystem::path kInputDir =
    std::filesystem::path(TRAPRIDE_ASSETS_DIR) / ".." / "tests" / "e2e" / "input";

struct ShippedLevel {
    std::string scene;
    std::filesystem::path script;
};

inline std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

/// Every scene of the build order with a winning script, in build order.
inline std::vector<ShippedLevel> shippedLevels(const tr::AssetLibrary& assets) {
    std::vector<ShippedLevel> out;
    for (const std::string& scene : assets.buildOrder()) {
        std::filesystem::path script = kInputDir / (lower(scene) + "_win.txt");
        std::error_code ec;
        if (std::filesystem::exists(script, ec)) out.push_back({scene, script});
    }
    return out;
}

/// One ride of one level in a fresh engine. `physics` is the system that steps the world (the
/// engine's own, or one that times it). A level without a script is left alone: the rider stands.
/// `dress` adds to the built scene before its behaviours wake, as the level's own entities do.
struct LevelRide {
    std::unique_ptr<tr::Engine> engine;
    std::unique_ptr<tr::ScriptedInput> input;
    std::string error;

    bool load(tr::AssetLibrary& assets, const ShippedLevel& level, tr::FrameSystem& physics,
              std::uint64_t seed = 3, const std::function<void(tr::Scene&)>& dress = {}) {
        tr::InputScriptResult script;
        if (!level.script.empty()) {
            script = tr::InputScript::load(level.script);
            if (!script.ok()) {
                error = script.errors.front().text();
                return false;
            }
        }
        engine = std::make_unique<tr::Engine>();
        engine->setAssets(&assets);
        engine->addSystem(&physics);
        if (!level.script.empty()) {
            input = std::make_unique<tr::ScriptedInput>(script.script);
            engine->addSystem(input.get());
        }
        tr::Random::get().seed(seed);
        // Built directly, so the ride does not depend on the menu (the script's times count
        // from the level's start, as the e2e tests shift them).
        tr::Scene& scene = engine->newScene(level.scene);
        tr::DataErrors errors;
        if (!assets.buildScene(scene, errors)) {
            error = errors.empty() ? "cannot build " + level.scene : errors.front().text();
            return false;
        }
        if (dress) dress(scene);
        for (std::size_t i = 0; i < scene.roots().size(); ++i)
            engine->createBehaviours(scene.roots()[i].get());
        return true;
    }

    /// Copies of the level's rider placed beside it (each "Player/" + the rider's root name), for
    /// measuring many riders. They hear the same keys as the first; only the newest is the one
    /// the level's managers follow.
    int addRiders(int count, float spacing = 1.5f) {
        tr::Entity* player = engine->findWithTag("Player");
        if (!player) return 0;
        const tr::Template* t = engine->loadTemplate("Player/" + player->name());
        if (!t) return 0;
        int made = 0;
        for (int i = 1; i <= count; ++i) {
            glm::vec3 at = player->position() + glm::vec3(spacing * float(i % 40), 0.f, 0.f);
            if (engine->instantiate(t, at)) ++made;
        }
        return made;
    }

    bool won() const { return tr::GameManager::instance && tr::GameManager::instance->isVictory; }
    bool decided() const {
        return tr::GameManager::instance &&
               (tr::GameManager::instance->isVictory || tr::GameManager::instance->isGameOver);
    }
};

} // namespace bench
