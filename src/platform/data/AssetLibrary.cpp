/*
 * Loads build.json, scenes and templates from an assets folder and turns them into entities. open
 * comes first, since it sets the folder that later paths start from and fills the scene order and
 * the tags. Scenes and templates both go through readJsonFile and an EntityReader; parsed
 * templates are cached by name, while scenes are read again each time. Problems are gathered as
 * DataErrors, so one run can report many of them, and checkAll uses the same steps to test the
 * scenes and templates on disk.
 */
#include "platform/data/AssetLibrary.h"

#include <filesystem>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/FileRead.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/data/EntityReader.h"
#include "platform/data/JsonTemplate.h"
#include "platform/data/Registry.h"

namespace fs = std::filesystem;

namespace tr {

AssetLibrary::AssetLibrary() = default;
AssetLibrary::~AssetLibrary() = default;

namespace {
// Names are joined to a folder to make a file path, so a ".." part would climb out of it:
// "ui/../x" passes at "ui" and is refused at "..".
bool safeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // Every part between slashes is a real name: none empty, "." or "..".
    for (std::size_t from = 0; from < name.size();) {
        const std::size_t slash = std::min(name.find('/', from), name.size());
        const std::string_view part = name.substr(from, slash - from);
        if (part.empty() || part == "." || part == "..") return false;
        from = slash + 1;
    }
    return true;
}

} // namespace

bool AssetLibrary::readJsonFile(const std::string& rel, Json& out, DataErrors& errors) const {
    std::string text;
    if (FileReadResult r = readWholeFile(fs::path(dir_) / rel, kMaxDataFileBytes, text); !r.ok()) {
        errors.push_back({rel, "", r.problem});
        return false;
    }
    if (std::string problem = parseJsonText(text, out); !problem.empty()) {
        errors.push_back({rel, "", "not valid JSON: " + problem});
        return false;
    }
    return true;
}

bool AssetLibrary::open(const std::string& assetsDir, DataErrors& errors) {
    dir_ = assetsDir;
    Json build;
    if (!readJsonFile("build.json", build, errors)) return false;
    // The list may already hold errors from other files, so success is judged by whether it grew
    // here, not by whether it is empty.
    std::size_t before = errors.size();
    if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
        errors.push_back({"build.json", "", "needs a \"scenes\" list"});
        return false;
    }
    for (std::size_t i = 0; i < build["scenes"].size(); ++i) {
        const Json& s = build["scenes"][i];
        // A bad entry is reported and the loop goes on, so the good names still reach order_
        // although open will return false.
        if (!s.is_string() || !safeName(s.get<std::string>()))
            errors.push_back({"build.json", "scenes[" + std::to_string(i) + "]", "expected a scene name"});
        else
            order_.push_back(s.get<std::string>());
    }
    if (build.contains("tags")) {
        if (!build["tags"].is_array())
            errors.push_back({"build.json", "tags", "expected a list of tag names"});
        else
            for (auto& t : build["tags"])
                if (t.is_string()) tags_.insert(t.get<std::string>());
    }
    for (auto& [k, v] : build.items())
        if (k != "scenes" && k != "tags" && k != "//") errors.push_back({"build.json", k, "unknown key"});
    return errors.size() == before;
}

// Null means a refused name, a name with no file, or a file that could not be read or parsed; only
// the last fills errors. The result belongs to templates_ and stays put as the map grows, since
// the map holds pointers.
const JsonTemplate* AssetLibrary::loadTemplate(const std::string& name, DataErrors* errors) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    if (!safeName(name)) return nullptr;
    std::string rel = "templates/" + name + ".json";
    if (!fs::exists(fs::path(dir_) / rel)) return nullptr;
    DataErrors local;
    auto t = std::make_unique<JsonTemplate>();
    t->name_ = name;
    t->file = rel;
    if (!readJsonFile(rel, t->root, local)) {
        if (errors) errors->insert(errors->end(), local.begin(), local.end());
        // A broken template is not cached and is read again at each call, so this set keeps its
        // errors from being logged more than once.
        if (badTemplates_.insert(name).second)
            for (auto& e : local) Log::get().error(e.text());
        return nullptr;
    }
    auto* raw = t.get();
    templates_[name] = std::move(t);
    return raw;
}

const Template* AssetLibrary::findTemplate(const std::string& name) { return loadTemplate(name, nullptr); }

// t must really be a JsonTemplate, because the cast is not checked. Errors found while reading are
// logged and the reader's root is still returned; an exception gives null.
Entity* AssetLibrary::instantiate(const Template& t, Scene& scene, Entity* parent) {
    DataErrors errors;
    Entity* root = nullptr;
    try {
        EntityReader reader(*this, scene, errors);
        root = reader.readTemplate(static_cast<const JsonTemplate&>(t), parent);
        reader.finish();
    } catch (const std::exception& e) {
        errors.push_back(
            {static_cast<const JsonTemplate&>(t).file, "", std::string("could not be made: ") + e.what()});
        root = nullptr;
    }
    for (auto& e : errors) Log::get().error(e.text());
    return root;
}

bool AssetLibrary::buildSceneFrom(Scene& scene, DataErrors& errors) {
    std::string rel = "scenes/" + scene.name() + ".json";
    Json j;
    if (!readJsonFile(rel, j, errors)) return false;
    std::size_t before = errors.size();
    if (!j.is_object()) {
        errors.push_back({rel, "", "a scene must be a JSON object"});
        return false;
    }
    EntityReader reader(*this, scene, errors);
    LoadContext ctx;
    ctx.file = rel;
    ctx.errors = &errors;
    ctx.scene = &scene;
    ctx.assets = this;
    // Sections go first, wherever "entities" stands in the file, so the file's entities are read
    // after the section handlers have run.
    for (auto& [key, v] : j.items()) {
        if (key == "entities" || key == "//") continue;
        if (const SceneSection* s = Registry::get().section(key)) {
            ctx.entityPath = key;
            (*s)(scene, v, ctx);
        } else {
            errors.push_back({rel, key, "unknown scene section"});
        }
    }
    if (j.contains("entities")) {
        if (!j["entities"].is_array())
            errors.push_back({rel, "entities", "expected a list of entities"});
        else
            for (auto& e : j["entities"]) reader.read(e, nullptr, rel, nullptr, "");
    }
    reader.finish();
    // False does not mean an empty scene: after one unknown section the entities have still been
    // read.
    return errors.size() == before;
}

bool AssetLibrary::buildScene(Scene& scene, DataErrors& errors) {
    // Every known problem is an error value; this is the last guard for one nobody foresaw, so that
    // a bad file costs its scene and never the game.
    try {
        return buildSceneFrom(scene, errors);
    } catch (const std::exception& e) {
        errors.push_back(
            {"scenes/" + scene.name() + ".json", "", std::string("could not be loaded: ") + e.what()});
        return false;
    }
}

std::vector<std::string> AssetLibrary::templateNames() const {
    std::vector<std::string> out;
    fs::path root = fs::path(dir_) / "templates";
    std::error_code ec;
    if (!fs::exists(root, ec)) return out;
    for (auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // templates/ui/button.json gives "ui/button"; generic_string uses forward slashes on
        // Windows too, which is the form loadTemplate accepts.
        std::string rel = fs::relative(entry.path(), root).replace_extension("").generic_string();
        out.push_back(rel);
    }
    // Directory order is unspecified, so sorting keeps the list the same between runs.
    std::sort(out.begin(), out.end());
    return out;
}

DataErrors AssetLibrary::checkAll() {
    DataErrors errors;
    // Declared before the scenes made below, so that it outlives each of them.
    Engine scratch;
    scratch.setAssets(this);
    std::set<std::string> files;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(fs::path(dir_) / "scenes", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.insert(entry.path().stem().string());
    for (auto& name : order_)
        if (!files.count(name))
            errors.push_back({"build.json", "scenes", "scene \"" + name + "\" has no file"});
    // Builds each scene file found, whether build.json lists it or not. The registered checks run
    // even if buildScene returned false, on whatever was made.
    for (auto& name : files) {
        Scene scene(&scratch, name, -1);
        buildScene(scene, errors);
        for (const SceneCheck& check : Registry::get().sceneChecks())
            check(scene, "scenes/" + name + ".json", errors);
    }
    for (auto& name : templateNames()) {
        std::string rel = "templates/" + name + ".json";
        const JsonTemplate* t = loadTemplate(name, &errors);
        if (!t) continue;
        // Each template gets a fresh scene, so its entities do not meet those of the template
        // before it.
        Scene scene(&scratch, "(check)", -1);
        try {
            EntityReader reader(*this, scene, errors);
            reader.readTemplate(*t, nullptr);
            reader.finish();
        } catch (const std::exception& e) {
            errors.push_back({rel, "", std::string("could not be loaded: ") + e.what()});
        }
    }
    return errors;
}

} // namespace tr
