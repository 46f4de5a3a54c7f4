// libFuzzer target for the loader: each input is read as a scene file and as a template (placed in
// a scene and made at run time), with every engine and game type registered as the game does, and
// the shipped templates beside it so that placements of real templates are read too. The same
// bytes also go through the other readers of files the game is given (input scripts, remote
// settings). Any crash, sanitizer report, hang or memory blow-up is a fault; data errors are not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/Registration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/Json.h"
#include "platform/input/InputScript.h"
#include "platform/services/RemoteSettings.h"

namespace fs = std::filesystem;

namespace {

fs::path workDir;

void writeFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
}

// A copy of the shipped assets with one scene and one template that the fuzzer rewrites.
bool prepare() {
    const char* fromEnv = std::getenv("TRAPRIDE_FUZZ_ASSETS");
    const fs::path shipped = fromEnv && *fromEnv ? fs::path(fromEnv) : fs::path(TRAPRIDE_ASSETS_DIR);
    std::string pattern = (fs::temp_directory_path() / "trapride-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    workDir = pattern;
    std::error_code ec;
    fs::create_directories(workDir / "scenes", ec);
    fs::copy(shipped / "templates", workDir / "templates", fs::copy_options::recursive, ec);
    if (ec) return false;
    // The shipped tags, so that tagged entities are not all errors.
    std::ifstream in(shipped / "build.json", std::ios::binary);
    nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    nlohmann::json ours = {{"scenes", {"Fuzz"}}};
    if (build.is_object() && build.contains("tags")) ours["tags"] = build["tags"];
    writeFile(workDir / "build.json", ours.dump());
    return true;
}

void cleanUp() {
    std::error_code ec;
    if (!workDir.empty()) fs::remove_all(workDir, ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string error;
    if (!tr::registerTypesOnce(error) || !prepare()) {
        std::fprintf(stderr, "fuzz_loader: cannot start: %s\n", error.empty() ? "no assets" : error.c_str());
        std::exit(1);
    }
    std::atexit(cleanUp);
    // Errors are expected by the million; the fuzzer's own output is what counts.
    tr::Log::get().setSink([](tr::Log::Level, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    writeFile(workDir / "scenes" / "Fuzz.json", text);
    writeFile(workDir / "templates" / "Fuzz.json", text);

    tr::AssetLibrary lib;
    tr::DataErrors errors;
    if (!lib.open(workDir.string(), errors)) return 0;
    {
        tr::Engine engine;
        engine.setAssets(&lib);
        tr::Scene& scene = engine.newScene("Fuzz");
        lib.buildScene(scene, errors);
        // The same bytes as a template: placed by a scene, then made while the scene runs.
        writeFile(workDir / "scenes" / "Fuzz.json", R"({"entities": [{"template": "Fuzz"}]})");
        tr::Scene& placing = engine.newScene("Fuzz");
        lib.buildScene(placing, errors);
        if (const tr::Template* t = engine.loadTemplate("Fuzz")) {
            engine.instantiate(t, {0, 0, 0});
            engine.instantiate(t, {1, 0, 0});
        }
    }

    tr::InputScript::parse(text, "fuzz.txt");
    tr::RemoteSettings settings;
    settings.parse(text, "remote-settings.json");
    return 0;
}
