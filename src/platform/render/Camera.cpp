/*
 * Chooses which camera draws the frame and turns its entity's position and size into a View2D. The
 * coordinate conversions build that view afresh on each call, so they follow the current position,
 * size and shared screen viewport.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"

namespace tr {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.fieldWith("size", "a half height in metres, above 0",
                [](Camera& c, const FieldValue& j, const LoadContext& ctx, std::string& err) {
                    // Reads into a local first, so a rejected value leaves the camera's size
                    // untouched.
                    float v = 0;
                    if (!Codec<float>::read(j, v, ctx, err)) return false;
                    if (!(v > 0)) {
                        err = "the size must be above 0";
                        return false;
                    }
                    c.size = v;
                    return true;
                });
    t.field("background", &Camera::background).field("isMain", &Camera::isMain);
}

namespace {
Camera* mainIn(const Scene& scene) {
    Camera* first = nullptr;
    Camera* marked = nullptr;
    scene.forEach(
        [&](Entity* e) {
            // Returning here only skips the remaining entities' work once a marked camera is
            // found.
            if (marked || !e->alive()) return;
            for (auto& c : e->components()) {
                auto* cam = dynamic_cast<Camera*>(c.get());
                if (!cam || !cam->alive() || !cam->enabled()) continue;
                if (!first) first = cam;
                if (cam->isMain) marked = cam;
            }
        },
        false);
    return marked ? marked : first;
}
} // namespace

Camera* Camera::main(Engine& engine) {
    // Any usable camera in the active scene, marked or not, wins over a marked one in the
    // persistent scene.
    if (Scene* s = engine.activeScene())
        if (Camera* c = mainIn(*s)) return c;
    return mainIn(engine.persistentScene());
}

View2D Camera::view() const {
    glm::vec3 p = entity() ? entity()->position() : glm::vec3(0.f);
    // The size field is public and can be set past the loader's check, so a value not above 0 is
    // drawn as 5.
    return View2D({p.x, p.y}, size > 0 ? size : 5.f, screen_);
}

glm::vec2 Camera::screenToWorld(glm::vec2 px) const { return view().screenToWorld(px); }
glm::vec2 Camera::worldToScreen(glm::vec2 world) const { return view().worldToScreen(world); }

} // namespace tr
