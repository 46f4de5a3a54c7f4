#pragma once
// How the engine reaches scene and template data without knowing their file format.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/DataError.h"

namespace tr {

class Scene;
class Entity;

/// A loadable entity template ("Player/SegwayGuy"). Lives as long as the asset provider.
class Template {
public:
    virtual ~Template() = default;
    virtual const std::string& name() const = 0;
};

class AssetProvider {
public:
    virtual ~AssetProvider() = default;
    /// Scene names in build order.
    virtual const std::vector<std::string>& buildOrder() const = 0;
    /// Fills an empty scene with the entities of the scene file of the scene's name. On failure the
    /// scene may be partly filled and every problem is in `errors`.
    virtual bool buildScene(Scene& scene, DataErrors& errors) = 0;
    /// nullptr when there is no template of that name.
    virtual const Template* findTemplate(const std::string& name) = 0;
    /// Creates the template's entities under `parent` (or at the top of `scene`), placed at the
    /// given local pose. Returns the new root, or nullptr (with a logged error) when it failed.
    virtual Entity* instantiate(const Template& t, Scene& scene, Entity* parent) = 0;
};

} // namespace tr
