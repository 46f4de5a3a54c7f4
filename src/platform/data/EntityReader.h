#pragma once
// Builds entity trees from their JSON form in three steps: every entity and component with its plain
// fields (a template placed inside resolves its own references at once, before overrides rename
// anything); then the references between them, by path; then the components are attached in
// reading order, an entity's before its children's, so that colliders and joints find the bodies of
// their ancestors. Last come the rules across fields that each type declares.
#include <string>
#include <vector>

#include "platform/data/Codec.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"

namespace tr {

class AssetLibrary;
class Component;

class EntityReader {
public:
    /// What one scene, or one template made at run time, may hold. A template that places another
    /// one several times multiplies: these stop a file from filling memory long before it would.
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxTemplateInstances = 4096;
    static constexpr int kMaxEntities = 100000;

    EntityReader(AssetLibrary& lib, Scene& scene, DataErrors& errors);

    /// One entity (or template placement) under `parent`; `scopeRoot` is where its paths resolve.
    Entity* read(const Json& j, Entity* parent, const std::string& file, Entity* scopeRoot,
                 const std::string& parentPath, bool newScope = false);
    /// A template as a new tree.
    Entity* readTemplate(const class JsonTemplate& t, Entity* parent);
    /// Resolves references and attaches components; call once after all reads.
    void finish();

private:
    void readProps(const Json& j, Entity* e, LoadContext& ctx, bool placement);
    void readComponents(const Json& list, Entity* e, LoadContext& ctx);
    void readComponentFields(const Json& obj, Component* c, LoadContext& ctx, bool isNew);
    /// Resolves the references read since `from` that stay inside one template instance.
    void resolve(std::size_t from);
    void resolveOne(LoadContext::Deferred& d);
    void applyOverrides(const Json& ov, Entity* instance, LoadContext& ctx);
    /// Counts one more template instance or entity; false (with one error) once over the limit.
    bool withinLimits(const LoadContext& ctx, bool placement);

    AssetLibrary& lib_;
    Scene& scene_;
    DataErrors& errors_;
    std::vector<LoadContext::Deferred> deferred_;
    std::vector<Component*> toAttach_;
    /// The file being read at the top (a scene, or the template when one is read alone): the
    /// place a designer fixes what a rule across fields finds.
    std::string topFile_;
    int depth_ = 0;
    int instances_ = 0;
    int entities_ = 0;
    bool overLimit_ = false;
    /// The templates being read, outermost first: a name met again is a cycle.
    std::vector<std::string> templates_;
};

} // namespace tr
