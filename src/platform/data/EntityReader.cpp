/*
 * Turns JSON objects into entities and components of one scene, adding problems to a shared error
 * list and carrying on where it can. read() is the recursive centre: it creates an entity or
 * expands a template by reading that template's root, then applies properties, overrides,
 * components and children. References met on the way wait in deferred_, and new components wait in
 * toAttach_. finish() empties both, so it has to follow the last read.
 */
#include "platform/data/EntityReader.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/JsonTemplate.h"
#include "platform/data/Registry.h"

namespace tr {

namespace {
// Keys for notes are skipped in entities and components, where they would otherwise be reported as
// unknown.
bool isComment(const std::string& key) { return key == "//" || key == "comment"; }

std::string childPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

/// "Body#1" -> ("Body", 1).
void splitTypeKey(const std::string& key, std::string& type, int& index) {
    // Without a '#', find() gives npos and substr() keeps the whole key, with index 0. A suffix
    // that does not start with a number, as in "Body#x", gives -1, which matches no component, so
    // the caller reports the key.
    auto hash = key.find('#');
    type = key.substr(0, hash);
    index = 0;
    if (hash != std::string::npos) {
        try {
            index = std::stoi(key.substr(hash + 1));
        } catch (...) {
            index = -1;
        }
    }
}
} // namespace

// The library, scene and error list are held by reference and must outlive the reader.
EntityReader::EntityReader(AssetLibrary& lib, Scene& scene, DataErrors& errors)
    : lib_(lib), scene_(scene), errors_(errors) {}

// The name goes on the stack before the read, so a template that places itself is caught at the
// first nested placement. The null scope together with newScope makes a newly created root the
// scope for its own paths.
Entity* EntityReader::readTemplate(const JsonTemplate& t, Entity* parent) {
    templates_.push_back(t.name());
    Entity* e = read(t.root, parent, t.file, nullptr, "", true);
    templates_.pop_back();
    return e;
}

// A placement counts only as an instance here; the entity it yields is counted when read() reaches
// the template's root. With a limit of 4096 instances, the 4097th is the first refused. Later
// calls return false without another message.
bool EntityReader::withinLimits(const LoadContext& ctx, bool placement) {
    if (overLimit_) return false;
    const char* what = nullptr;
    if (placement && ++instances_ > kMaxTemplateInstances)
        what = "template instances";
    else if (!placement && ++entities_ > kMaxEntities)
        what = "entities";
    if (!what) return true;
    // Past the limit every further entity would fail the same way: say it once and stop reading.
    overLimit_ = true;
    ctx.error(std::string("more than ") + std::to_string(placement ? kMaxTemplateInstances : kMaxEntities) +
              " " + what + " in one load; the rest is not read");
    return false;
}

Entity* EntityReader::read(const Json& j, Entity* parent, const std::string& file, Entity* scopeRoot,
                           const std::string& parentPath, bool newScope) {
    // Each call builds its own context, so a field name or path set while reading a child cannot
    // leak into the parent's messages.
    LoadContext ctx;
    ctx.file = file;
    ctx.errors = &errors_;
    ctx.scene = &scene_;
    ctx.scopeRoot = scopeRoot;
    ctx.assets = &lib_;
    ctx.deferred = &deferred_;
    ctx.entityPath = parentPath;
    if (!j.is_object()) {
        ctx.error("an entity must be a JSON object");
        return nullptr;
    }
    // Only the outermost read sets this, so nested templates, which carry their own file names, do
    // not replace it.
    if (depth_ == 0) topFile_ = file;
    // A placement takes one level and the root of its template another. At depth_ 63 the read
    // still goes ahead; at 64 it is refused.
    if (depth_ + 1 > kMaxDepth) {
        ctx.error("entities nested more than " + std::to_string(kMaxDepth) + " deep");
        return nullptr;
    }
    // From here on each return has to lower depth_ again, or later siblings would seem deeper than
    // they are.
    ++depth_;
    Entity* e = nullptr;
    if (j.contains("template")) {
        const Json& tn = j["template"];
        std::string name = tn.is_string() ? tn.get<std::string>() : std::string();
        ctx.field = "template";
        const JsonTemplate* t = tn.is_string() ? lib_.loadTemplate(name, &errors_) : nullptr;
        if (!t) {
            ctx.error(tn.is_string() ? "no template named \"" + name + "\"" : "expected a template name");
            --depth_;
            return nullptr;
        }
        // If A places B and B places A, templates_ holds A, B when A comes up again, and the
        // message reads "A" -> "B" -> "A". Without this test the recursion would go on until a
        // limit stopped it.
        if (std::find(templates_.begin(), templates_.end(), name) != templates_.end()) {
            std::string cycle;
            for (auto it = std::find(templates_.begin(), templates_.end(), name); it != templates_.end();
                 ++it)
                cycle += "\"" + *it + "\" -> ";
            ctx.error("template \"" + name + "\" places itself: " + cycle + "\"" + name + "\"");
            --depth_;
            return nullptr;
        }
        if (!withinLimits(ctx, true)) {
            --depth_;
            return nullptr;
        }
        ctx.field.clear();
        // The template's own paths resolve inside the new instance, before overrides rename anything.
        std::size_t mark = deferred_.size();
        templates_.push_back(name);
        // The template's own file is passed on so that errors inside it name that file and not the
        // one placing it.
        e = read(t->root, parent, t->file, nullptr, "", true);
        templates_.pop_back();
        if (!e) {
            --depth_;
            return nullptr;
        }
        resolve(mark);
        const bool named = j.contains("name") && j["name"].is_string();
        // Messages use the name given by the placement, even though readProps() sets that name on
        // the entity only in the next step.
        ctx.entityPath = childPath(parentPath, named ? j["name"].get<std::string>() : e->name());
        readProps(j, e, ctx, true);
        if (j.contains("overrides")) applyOverrides(j["overrides"], e, ctx);
    } else {
        // A name that is not a string leaves this default in place; readProps() reports the
        // mistake.
        std::string name = "Entity";
        if (j.contains("name")) {
            if (j["name"].is_string()) name = j["name"].get<std::string>();
        }
        if (!withinLimits(ctx, false)) {
            --depth_;
            return nullptr;
        }
        e = scene_.createEntity(name, parent);
        ctx.entityPath = childPath(parentPath, name);
        // The root can become the scope only once it exists. Its children then receive it through
        // ctx.scopeRoot.
        if (newScope) ctx.scopeRoot = e;
        readProps(j, e, ctx, false);
    }
    // For a placement, ctx.scopeRoot is still the caller's scope, so references in components
    // added here resolve in the placing file's scope and not inside the instance. Reading
    // components before children also puts them first in toAttach_.
    if (j.contains("components")) readComponents(j["components"], e, ctx);
    if (j.contains("children")) {
        const Json& ch = j["children"];
        if (!ch.is_array()) {
            ctx.field = "children";
            ctx.error("expected a list of entities");
        } else {
            // A child that fails returns null, which is ignored here so that its siblings are
            // still read.
            for (auto& c : ch) read(c, e, file, ctx.scopeRoot, ctx.entityPath);
        }
    }
    --depth_;
    return e;
}

// A bad value is reported and leaves that property as it was, and the remaining keys are still
// read. `placement` lets "template" and "overrides" pass, because read() handles them itself.
void EntityReader::readProps(const Json& j, Entity* e, LoadContext& ctx, bool placement) {
    for (auto& [key, v] : j.items()) {
        ctx.field = key;
        if (isComment(key) || key == "components" || key == "children") continue;
        if (placement && (key == "template" || key == "overrides")) continue;
        if (key == "name") {
            if (v.is_string())
                e->setName(v.get<std::string>());
            else
                ctx.error("expected a string");
        } else if (key == "tag") {
            if (!v.is_string())
                ctx.error("expected a string");
            else if (!lib_.knownTag(v.get<std::string>()))
                ctx.error("unknown tag \"" + v.get<std::string>() + "\" (tags are listed in build.json)");
            else
                e->setTag(v.get<std::string>());
        } else if (key == "layer") {
            // The integer test refuses 3.0, which readWhole() alone would accept as 3.
            long long layer = 0;
            if (!v.is_number_integer() || !readWhole(v, 0, 31, layer))
                ctx.error("expected a layer 0..31");
            else
                e->setLayer(int(layer));
        } else if (key == "active") {
            if (!v.is_boolean())
                ctx.error("expected true or false");
            else
                e->setActive(v.get<bool>(), false);
        } else if (key == "position") {
            // The whole vector is replaced: [3, 4] sets z to 0, even on an entity that had another
            // z.
            float p[3] = {0, 0, 0};
            if (!readVec(v, p, 2, 3))
                ctx.error("expected [x, y] or [x, y, z]");
            else
                e->setLocalPosition({p[0], p[1], p[2]});
        } else if (key == "rotation") {
            float r[3] = {0, 0, 0};
            // A single number is tried first; readFloat() simply returns false for a list. The
            // list form needs exactly three angles, in degrees, which are converted to radians for
            // the quaternion.
            if (float a = 0; readFloat(v, a))
                e->setLocalAngle(a);
            else if (readVec(v, r, 3, 3))
                e->setLocalRotation(glm::quat(glm::radians(glm::vec3(r[0], r[1], r[2]))));
            else
                ctx.error("expected an angle in degrees or [x, y, z] angles");
        } else if (key == "scale") {
            // The defaults of 1 keep z unscaled for a pair: [2, 3] gives (2, 3, 1), while the
            // number 2 gives (2, 2, 2).
            float s[3] = {1, 1, 1};
            if (float k = 1; readFloat(v, k))
                e->setLocalScale(glm::vec3(k));
            else if (readVec(v, s, 2, 3))
                e->setLocalScale({s[0], s[1], s[2]});
            else
                ctx.error("expected a number, [x, y] or [x, y, z]");
        } else {
            ctx.error("unknown entity property");
        }
    }
    ctx.field.clear();
}

void EntityReader::readComponents(const Json& list, Entity* e, LoadContext& ctx) {
    ctx.field = "components";
    if (!list.is_array()) {
        ctx.error("expected a list of components");
        ctx.field.clear();
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        // The index in the field name, as in components[2], points to the faulty item. A bad item
        // is skipped and the rest are still read.
        ctx.field.assign("components[").append(std::to_string(i)).append(1, ']');
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.error("a component needs a \"type\"");
            continue;
        }
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = Registry::get().find(type);
        if (!info) {
            ctx.error("unknown component type \"" + type + "\"");
            continue;
        }
        auto comp = info->create();
        Component* raw = e->addComponent(std::move(comp), true);
        // Queued in reading order for finish(), which calls onAttached() after references have
        // been filled in.
        toAttach_.push_back(raw);
        readComponentFields(c, raw, ctx, true);
    }
    ctx.field.clear();
}

// Serves both new components and overrides. "type" is skipped only for a new one; in an override
// it is looked up like any other field.
void EntityReader::readComponentFields(const Json& obj, Component* c, LoadContext& ctx, bool isNew) {
    const TypeInfo* info = Registry::get().find(c->typeName());
    for (auto& [key, v] : obj.items()) {
        if (isComment(key) || (isNew && key == "type")) continue;
        // Built in place: thousands of fields are read at start, and each would make a new string.
        ctx.field.assign(c->typeName()).append(1, '.').append(key);
        if (key == "enabled") {
            if (!v.is_boolean())
                ctx.error("expected true or false");
            else
                c->setEnabled(v.get<bool>());
            continue;
        }
        const FieldInfo* f = info ? info->field(key) : nullptr;
        if (!f) {
            ctx.error("unknown field");
            continue;
        }
        std::string err;
        // An empty err means the value had the wrong form, so the message is built from the
        // field's label; otherwise the reader's own text is used.
        if (!f->read(*c, v, ctx, err)) ctx.error(err.empty() ? "expected " + f->label : err);
    }
    ctx.field.clear();
}

void EntityReader::applyOverrides(const Json& ov, Entity* instance, LoadContext& sceneCtx) {
    // Works on a copy, so the changes to scope, path and field below do not reach the caller,
    // which goes on to read the placement's components and children.
    LoadContext ctx = sceneCtx;
    ctx.field = "overrides";
    if (!ov.is_object()) {
        ctx.error("expected an object of path: changes");
        return;
    }
    // Paths in overrides look in the template instance first, then from the top of the scene.
    ctx.fallbackScope = instance;
    // Kept apart because ctx.scopeRoot is switched to the instance for the patches.
    Entity* sceneScope = sceneCtx.scopeRoot;
    for (auto& [path, patch] : ov.items()) {
        Entity* target = resolvePath(&scene_, instance, path);
        ctx.entityPath = sceneCtx.entityPath + (path.empty() ? "" : "/" + path);
        ctx.field.clear();
        if (!target) {
            ctx.field = "overrides";
            ctx.error("no entity at \"" + path + "\" in the template");
            continue;
        }
        if (!patch.is_object()) {
            ctx.error("expected an object of changes");
            continue;
        }
        ctx.scopeRoot = instance;
        // Plain properties are gathered and applied together after the loop, so a new name takes
        // effect only after this patch's components and children have been read.
        Json props = Json::object();
        for (auto& [key, v] : patch.items()) {
            if (key == "components") {
                readComponents(v, target, ctx);
            } else if (key == "children") {
                // Entities added by an override belong to the placing file, so their paths resolve
                // in its scope and not in the instance.
                if (!v.is_array())
                    ctx.error("expected a list of entities");
                else
                    for (auto& c : v) read(c, target, ctx.file, sceneScope, ctx.entityPath);
            } else if (!key.empty() && std::isupper(static_cast<unsigned char>(key[0]))) {
                // A key starting with a capital names an existing component: "Body" is the first
                // of that type, "Body#1" the second.
                std::string type;
                int index = 0;
                splitTypeKey(key, type, index);
                Component* found = nullptr;
                int seen = 0;
                // `seen` rises only for components of the right type, because && stops early on
                // the others. For "Body#1" the first Body compares 0 with 1 and the second
                // compares 1 with 1.
                for (auto& c : target->components())
                    if (c->typeName() == type && seen++ == index) found = c.get();
                ctx.field = key;
                if (!found)
                    ctx.error("no component " + key + " on this entity");
                else if (!v.is_object())
                    ctx.error("expected an object of field values");
                else
                    readComponentFields(v, found, ctx, false);
            } else {
                props[key] = v;
            }
        }
        // Passing false for placement means that "template" or "overrides" inside a patch is
        // reported as an unknown property.
        readProps(props, target, ctx, false);
    }
}

void EntityReader::resolve(std::size_t from) {
    // Entries before `from` belong to reads still in progress and are carried over untouched.
    std::vector<LoadContext::Deferred> later(deferred_.begin(), deferred_.begin() + long(from));
    for (std::size_t i = from; i < deferred_.size(); ++i) {
        auto& d = deferred_[i];
        // References that may look beyond the instance, or have no scope yet, wait for finish(),
        // when the whole tree exists.
        if (d.fallbackScope || !d.scopeRoot) {
            later.push_back(std::move(d));
            continue;
        }
        resolveOne(d);
    }
    deferred_ = std::move(later);
}

void EntityReader::finish() {
    // References come first, so that onAttached() finds them already set.
    for (auto& d : deferred_) resolveOne(d);
    deferred_.clear();
    for (Component* c : toAttach_)
        if (c->alive()) c->onAttached();
    // A separate pass, so that rules run after the whole list has been attached. alive() is tested
    // again because the onAttached() calls have run in between.
    for (Component* c : toAttach_) {
        if (!c->alive() || !c->entity()) continue;
        const TypeInfo* info = Registry::get().find(c->typeName());
        if (!info) continue;
        // A rule returns an empty string when it finds nothing wrong.
        for (auto& rule : info->checks)
            if (std::string problem = rule(*c); !problem.empty())
                errors_.push_back(
                    {topFile_, c->entity()->path() + ", " + std::string(c->typeName()), problem});
    }
    toAttach_.clear();
}

void EntityReader::resolveOne(LoadContext::Deferred& d) {
    {
        Entity* e = resolvePath(d.scene, d.scopeRoot, d.path);
        // The second lookup, from the top of the scene, is made only for references read from
        // overrides.
        if (!e && d.fallbackScope) e = resolvePath(d.scene, nullptr, d.path);
        std::string place = (d.entityPath.empty() ? std::string("(top)") : d.entityPath) +
                            (d.field.empty() ? "" : ", field " + d.field);
        if (!e) {
            errors_.push_back({d.file, place, "no entity at path \"" + d.path + "\""});
            return;
        }
        std::string err;
        // A path can lead to an entity and still fail here, for instance when that entity lacks
        // the wanted component.
        if (!d.apply(e, err)) errors_.push_back({d.file, place, err});
    }
}

} // namespace tr
