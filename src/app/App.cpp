#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "app/Registration.h"
#include "game/level/GlobalValue.h"
#include "game/riders/common/TouchPanel.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Text.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/AdOverlay.h"
#include "platform/services/AdFrameSystem.h"
#include "platform/services/Services.h"

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/WebHooks.h"
#endif

namespace tr {

namespace {

std::string findAssets(const Options& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    // An installed game keeps its data beside the program; a build uses the source tree's.
    char* base = SDL_GetBasePath();
    if (base) {
        fs::path installed = fs::path(base) / ".." / "share" / "trapride" / "assets";
        SDL_free(base);
        std::error_code ec;
        if (fs::exists(installed / "build.json", ec)) return installed.lexically_normal().string();
    }
#ifdef TRAPRIDE_DEFAULT_ASSETS
    return TRAPRIDE_DEFAULT_ASSETS;
#else
    return "assets";
#endif
}

/// Empty when the system has no place for the game's data (no home directory, say): the game then
/// plays without saving rather than scatter its progress into whatever directory it was started in.
std::string findDataDir(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    char* pref = SDL_GetPrefPath("Trapride", "trapride");
    if (!pref) {
        Log::get().warn(std::string("storage: no user data directory (") + SDL_GetError() +
                        "); progress will not be saved this run (--data-dir DIR keeps it in DIR)");
        return {};
    }
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

// Whatever the game was given that it cannot use is printed the same way before it stops.
void report(const DataError& e) { std::fprintf(stderr, "trapride: %s\n", e.text().c_str()); }

} // namespace

int runApp(const Options& o) {
    if (o.help) {
        std::fputs(helpText().c_str(), stdout);
        return exitDone;
    }
    if (o.version) {
        std::printf("%s\n", versionText().c_str());
        return exitDone;
    }

    std::string registrationError;
    if (!registerTypesOnce(registrationError)) {
        std::fprintf(stderr, "trapride: %s\n", registrationError.c_str());
        return exitFailure;
    }

    // Everything the command line names is checked before anything is read, created or written.
    std::error_code ec;
    if (!o.assetsDir.empty() && !fs::is_directory(o.assetsDir, ec)) {
        report(DataError{{}, "--assets", tr::quoted(o.assetsDir) + " is not a directory"});
        return exitBadArguments;
    }
    AssetLibrary assets;
    DataErrors errors;
    std::string assetsDir = findAssets(o);
    if (!assets.open(assetsDir, errors)) {
        for (auto& e : errors)
            std::fprintf(stderr, "trapride: %s: %s\n", assetsDir.c_str(), e.text().c_str());
        return exitBadData;
    }
    if (!o.scene.empty() && std::find(assets.buildOrder().begin(), assets.buildOrder().end(), o.scene) ==
                                assets.buildOrder().end()) {
        report(
            DataError{{},
                      "--scene",
                      tr::quoted(o.scene) + " is not in the build order (trapride --list-scenes lists it)"});
        return exitBadArguments;
    }
    if (o.listScenes) {
        for (std::size_t i = 0; i < assets.buildOrder().size(); ++i)
            std::printf("%zu %s\n", i, assets.buildOrder()[i].c_str());
        return exitDone;
    }
    // Only the recipe folder is listed here: a recipe is read when a scene first names its clip,
    // and a clip is made when it is first played (never, without a sound device), from the cache
    // when an earlier run kept it.
    Audio::get().setClipCacheDir(ClipCache::defaultDir().string());
    DataErrors recipeErrors;
    Audio::get().loadClips((fs::path(assetsDir) / "sounds").string(), &recipeErrors);
    if (o.check) {
        // A run reads a recipe when its clip is first looked up; the check reads them all, so a
        // broken one is named here and not only once a level plays it.
        DataErrors all = std::move(recipeErrors);
        for (DataError& e : Audio::get().clips().readAll()) all.push_back(std::move(e));
        for (DataError& e : assets.checkAll()) all.push_back(std::move(e));
        for (auto& e : all) report(e);
        if (!all.empty()) {
            std::fprintf(stderr, "trapride: %zu error(s) in the game's data\n", all.size());
            return exitBadData;
        }
        std::printf("%zu scenes and %zu templates are fine\n", assets.buildOrder().size(),
                    assets.templateNames().size());
        return exitDone;
    }
    // A sound folder that cannot be listed silences the game, it does not stop it.
    for (const DataError& e : recipeErrors) Log::get().error(e.text());

    // The recording's file is made first, so a place it cannot be written stops the run before
    // anything else is read or written; the file itself is replaced only once the run starts.
    InputRecorder recorder;
    if (!o.recordFile.empty()) {
        std::string problem;
        if (!recorder.open(o.recordFile, problem)) {
            report(DataError{{}, "--record", problem});
            return exitBadArguments;
        }
    }

    std::unique_ptr<ScriptedInput> scripted;
    InputScript script;
    if (!o.inputFile.empty()) {
        InputScriptResult r = InputScript::load(o.inputFile);
        if (!r.ok()) {
            for (auto& e : r.errors) report(e);
            return exitBadData;
        }
        script = std::move(r.script);
        scripted = std::make_unique<ScriptedInput>(script);
    }

    Log& log = Log::get();
    log.setTracing(o.trace);
    Engine engine;
    engine.setAssets(&assets);
    if (o.logTime) log.setTimePrefix([&engine] { return engine.time().unscaledTime; });
    // A recording names the seed its run had, so it replays without one; a seed given here wins.
    const std::uint64_t seed =
        o.seed          ? *o.seed
        : script.seed() ? *script.seed()
                        : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::get().seed(seed);

    Storage& storage = Services::storage();
    storage.setTraceHook([](const std::string& key, int value) {
        Log::get().trace("store " + key + " " + std::to_string(value));
#ifdef __EMSCRIPTEN__
        // The page copies the data folder into the browser's own storage after every save.
        EM_ASM({
            if (Module.persist) Module.persist();
        });
#endif
    });
    // A recording carries the progress its run started from: the replay plays from that and saves
    // nothing, so it neither depends on the player's own progress nor changes it.
    if (script.progress())
        storage.useInMemory(*script.progress());
    else if (const std::string dataDir = findDataDir(o); !dataDir.empty())
        storage.open(dataDir);
    recorder.setProgress(storage.values());
    Services::remote().load(fs::path(assetsDir) / "remote-settings.json");

    AdService& ads = Services::ads();
    if (o.adsInterstitial) ads.forceInterstitial(*o.adsInterstitial == InterstitialReadiness::Ready);
    if (o.adsRewarded) ads.forceRewarded(*o.adsRewarded);
    AdFrameSystem adFrames;
    engine.addSystem(&adFrames);

    if (o.blood) {
        GlobalValue::isBlood = *o.blood;
        GlobalValue::bloodFromCommandLine = true;
    }
    SoundSource::musicVolume = float(std::clamp(storage.get("MusicVolume", 100), 0, 100)) / 100.f;
    SoundSource::effectsVolume = float(std::clamp(storage.get("EffectsVolume", 100), 0, 100)) / 100.f;
    // The touch buttons: the command line, else the stored setting (0 off, 1 on, 2 from the first touch).
    if (o.touchButtons) {
        TouchPanel::mode = *o.touchButtons == TouchButtons::On    ? TouchPanel::Mode::On
                           : *o.touchButtons == TouchButtons::Off ? TouchPanel::Mode::Off
                                                                  : TouchPanel::Mode::Auto;
    } else {
        const int stored = storage.get("TouchButtons", 2);
        TouchPanel::mode = stored == 0   ? TouchPanel::Mode::Off
                           : stored == 1 ? TouchPanel::Mode::On
                                         : TouchPanel::Mode::Auto;
    }
    GameSetup setup(engine, o);
    if (setup.windowFailed()) return exitFailure;
    // Ads and the store page need a screen to show on; headless runs only trace them.
    // A recording plays its ads as the recorded run showed them: a window's ads last their real
    // length and take clicks, which a replay without a window must match to end the same way.
    const bool adsWindowed = script.adsWindowed().value_or(setup.windowed());
    Services::ads().setWindowed(adsWindowed);
    Services::urls().setWindowed(setup.windowed());
    if (adsWindowed) AdOverlay::install();
    if (scripted) engine.addSystem(scripted.get());
    setup.setFrameTimes(script.frameTimes());
    setup.installLateSystems();

    std::string first = o.scene.empty() ? engine.sceneNameAt(0) : o.scene;
    if (engine.buildIndexOf(first) < 0) {
        std::fprintf(stderr, "trapride: no scene named \"%s\" in the build\n", first.c_str());
        return o.scene.empty() ? exitBadData : exitBadArguments;
    }
    if (DataErrors sceneErrors; !engine.loadSceneNow(first, &sceneErrors)) {
        for (const DataError& e : sceneErrors) report(e);
        return exitBadData;
    }

    if (!o.recordFile.empty()) {
        std::string problem;
        if (!recorder.start(seed, adsWindowed, problem)) {
            report(DataError{{}, "--record", problem});
            return exitFailure;
        }
        InputRecorder::setActive(&recorder);
    }

#ifdef __EMSCRIPTEN__
    setWebEngine(&engine);
    setWebSetup(&setup);
    // The browser owns the loop: one frame per animation frame. Nothing after this line runs, and
    // the objects above stay alive for as long as the page does.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            if (!static_cast<GameSetup*>(arg)->frame()) emscripten_cancel_main_loop();
        },
        &setup, 0, 1);
#endif
    int status = setup.run();
    recorder.finish();
    InputRecorder::setActive(nullptr);
    if (!engine.fatalErrors().empty()) {
        for (const DataError& e : engine.fatalErrors()) report(e);
        return exitBadData;
    }
    log.setTimePrefix({});
    return status;
}

} // namespace tr
