#pragma once
// The game's data on disk: build.json (scene order, known tags), scenes/NAME.json and
// templates/PATH.json. Reads them into entities and checks everything on the way.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/DataError.h"
#include "platform/data/Codec.h"

namespace tr {

class JsonTemplate; // platform/data/JsonTemplate.h

class AssetLibrary : public AssetProvider {
public:
    AssetLibrary();
    ~AssetLibrary() override;
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    /// Reads build.json; errors go to `errors`.
    bool open(const std::string& assetsDir, DataErrors& errors);
    const std::string& dir() const { return dir_; }

    const std::vector<std::string>& buildOrder() const override { return order_; }
    const Template* findTemplate(const std::string& name) override;
    Entity* instantiate(const Template& t, Scene& scene, Entity* parent) override;

    bool knownTag(const std::string& tag) const { return tag == "Untagged" || tags_.count(tag) > 0; }

    /// Builds a scene and reports every error.
    bool buildScene(Scene& scene, DataErrors& errors) override;
    /// Reads every scene and template under the assets directory into a scratch engine.
    DataErrors checkAll();
    /// Every template name found under templates/.
    std::vector<std::string> templateNames() const;

private:
    friend class EntityReader;
    const JsonTemplate* loadTemplate(const std::string& name, DataErrors* errors);
    bool buildSceneFrom(Scene& scene, DataErrors& errors);
    bool readJsonFile(const std::string& rel, nlohmann::json& out, DataErrors& errors) const;

    std::string dir_;
    std::vector<std::string> order_;
    std::set<std::string> tags_;
    std::map<std::string, std::unique_ptr<JsonTemplate>> templates_;
    std::set<std::string> badTemplates_;
};

} // namespace tr
