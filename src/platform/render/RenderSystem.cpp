/*
 * Builds one canvas frame from back to front: background, sprites, interface, overlays and the
 * physics debug picture, then a flush. The sprites of the active and the persistent scene go into
 * one list that is sorted, tested against the view and drawn. One matrix serves both the test and
 * the drawing, so culling agrees with what is seen. The statistics and the sort list are members
 * that each drawn frame refills.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/PhysicsDebugDraw.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextRenderer.h"

namespace tr {

namespace {

void collect(const Scene& scene, std::vector<const Sprite*>& out) {
    scene.forEach(
        [&](Entity* e) {
            if (!e->alive()) return;
            for (auto& c : e->components())
                if (auto* s = dynamic_cast<const Sprite*>(c.get()); s && s->alive() && s->enabled())
                    out.push_back(s);
        },
        false);
}

// The test uses the box around the four transformed corners, so a rotated sprite is judged by a
// larger box than its own: a 2 by 2 square turned 45 degrees counts as about 2.83 by 2.83.
bool onScreen(const Sprite& s, const glm::mat4& world, const View2D& view) {
    glm::vec2 lo, hi;
    s.localBounds(lo, hi);
    // Outlines and mitred corners reach a little past the box.
    const glm::vec2 pad(s.outlineWidth);
    lo -= pad;
    hi += pad;
    glm::vec2 wlo(1e30f), whi(-1e30f);
    for (glm::vec2 p : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
        const glm::vec4 w = world * glm::vec4(p, 0.f, 1.f);
        wlo = glm::min(wlo, glm::vec2(w));
        whi = glm::max(whi, glm::vec2(w));
    }
    return view.overlaps(wlo, whi);
}

} // namespace

RenderSystem::RenderSystem(Canvas* canvas, TextRenderer* text) : canvas_(canvas), text_(text) {
    syncScreen();
}

void RenderSystem::syncScreen() {
    // A canvas without area leaves the cameras' previous screen size in place.
    if (canvas_ && canvas_->width() > 0 && canvas_->height() > 0)
        Camera::setScreen({0, 0, canvas_->width(), canvas_->height()});
}

void RenderSystem::input(Engine&) { syncScreen(); }

void RenderSystem::draw(Engine& engine) {
    if (drawing_) drawFrame(engine);
}

glm::mat4 RenderSystem::drawnMatrix(Engine& engine, const Entity& e) {
    const glm::mat4 world = e.worldMatrix();
    const PhysicsWorld* physics = e.scene() ? e.scene()->extIfAny<PhysicsWorld>() : nullptr;
    glm::vec3 p;
    float angle = 0;
    if (!physics || !physics->interpolatedPose(e, engine.physicsAlpha(), p, angle)) return world;
    // Move the whole matrix (scale and mirroring included) by the difference between the blended
    // pose and the real one.
    const glm::vec3 real = e.position();
    const float turn = glm::radians(angle - e.angle());
    // These steps act on a point from the last to the first: take the real position to the origin,
    // turn about it, then go to the blended position. With no turn, real x 2 and blended x 1.5, a
    // part at x 3 is drawn at 2.5.
    glm::mat4 shift = glm::translate(glm::mat4(1.f), glm::vec3(p.x, p.y, 0.f));
    shift = glm::rotate(shift, turn, glm::vec3(0, 0, 1));
    shift = glm::translate(shift, glm::vec3(-real.x, -real.y, 0.f));
    return shift * world;
}

void RenderSystem::drawSprites(Engine& engine, const View2D& view) {
    std::vector<const Sprite*> sprites;
    if (Scene* s = engine.activeScene()) collect(*s, sprites);
    collect(engine.persistentScene(), sprites);
    items_.clear();
    for (std::size_t i = 0; i < sprites.size(); ++i)
        items_.push_back({sprites[i], sprites[i]->sortingOrder, i});
    // std::sort may reorder equal elements, so the gathering index breaks ties: orders 1, 0, 1 are
    // drawn as indices 1, 0, 2. Active-scene sprites are gathered first and so lie under
    // persistent ones of equal order.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (const Item& it : items_) {
        const glm::mat4 world = drawnMatrix(engine, *it.sprite->entity());
        if (!onScreen(*it.sprite, world, view)) {
            ++stats_.culled;
            continue;
        }
        it.sprite->draw(*canvas_, view, world);
        ++stats_.sprites;
    }
}

void RenderSystem::drawFrame(Engine& engine) {
    if (!canvas_) return;
    syncScreen();
    stats_ = {};
    Camera* cam = Camera::main(engine);
    const View2D view = cam ? cam->view() : Camera::fallbackView();
    canvas_->clear(cam ? cam->background : Camera::kDefaultBackground);
    drawSprites(engine, view);
    if (text_ && interface_) interface_(engine, *canvas_, *text_);
    if (text_) OverlayLayer::drawAll(*canvas_, *text_);
    if (debug_)
        if (Scene* s = engine.activeScene()) PhysicsDebugDraw::draw(*s, *canvas_, view);
    canvas_->flush();
}

} // namespace tr
