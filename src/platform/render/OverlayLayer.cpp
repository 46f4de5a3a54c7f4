/*
 * Keeps one process-wide list of draw and pointer callbacks. Drawing runs from oldest to newest
 * and presses are offered the other way, so the overlay on top is asked first. The id from a taken
 * press is what forward() needs to find that overlay again.
 */
#include "platform/render/OverlayLayer.h"

#include <algorithm>
#include <vector>

namespace tr {

namespace {
struct Entry {
    int id;
    OverlayLayer::Draw draw;
    OverlayLayer::Pointer pointer;
};
// Built on first use, so add() also works during static initialisation elsewhere.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
int g_nextId = 0;
} // namespace

int OverlayLayer::add(Draw draw, Pointer pointer) {
    entries().push_back({++g_nextId, std::move(draw), std::move(pointer)});
    return g_nextId;
}

void OverlayLayer::remove(int id) {
    auto& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }),
               list.end());
}

void OverlayLayer::drawAll(Canvas& canvas, TextRenderer& text) {
    // An overlay may remove itself while drawing (an ad that timed out).
    const std::vector<Entry> snapshot = entries();
    for (const Entry& e : snapshot)
        if (e.draw) e.draw(canvas, text);
}

bool OverlayLayer::offerPress(glm::vec2 screen, int& takenBy) {
    // A copy, so a callback may add or remove overlays without invalidating the iterators.
    const std::vector<Entry> snapshot = entries();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (it->pointer && it->pointer(PointerPhase::Down, screen)) {
            // Written only when a press is taken.
            takenBy = it->id;
            return true;
        }
    return false;
}

void OverlayLayer::forward(int id, PointerPhase phase, glm::vec2 screen) {
    const std::vector<Entry> snapshot = entries();
    for (const Entry& e : snapshot)
        if (e.id == id && e.pointer) e.pointer(phase, screen);
}

} // namespace tr
