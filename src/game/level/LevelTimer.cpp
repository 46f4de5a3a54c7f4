/*
 * Adds up frame time while the level is undecided and turns the total into a result when it is
 * won. GameManager sets its victory flag before calling Finish_Victory, so the total has stopped
 * growing by then. The world and level in GlobalValue choose the record that is compared and
 * replaced.
 */
#include "game/level/LevelTimer.h"

#include <cmath>
#include <cstdio>

#include "game/level/GameManager.h"
#include "game/level/GlobalValue.h"
#include "game/level/LevelNames.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/UiText.h"

namespace tr {

void LevelTimer::describe(TypeBuilder<LevelTimer>& t) {
    t.field("txtTime", &LevelTimer::txtTime).field("txtVictory", &LevelTimer::txtVictory);
}

std::string LevelTimer::bestKey(int world, int level) { return levels::bestKey(world, level); }

int LevelTimer::bestMs(int world, int level) {
    const int ms = Services::storage().get(bestKey(world, level), 0);
    // Zero means no record, so a negative stored value is read as none too.
    return ms > 0 ? ms : 0;
}

std::string LevelTimer::format(int ms) {
    if (ms < 0) ms = 0;
    // Cuts to hundredths without rounding: 83456 ms gives 8345, shown as 1:23.45.
    const int cs = ms / 10;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d.%02d", cs / 6000, cs / 100 % 60, cs % 100);
    return buf;
}

void LevelTimer::onCreated() { instance = this; }

void LevelTimer::onFrame() {
    const GameManager* gm = GameManager::instance.get();
    if (finished_ || (gm && (gm->isVictory || gm->isGameOver))) return;
    elapsed_ += deltaTime();
    show();
}

void LevelTimer::show() {
    const int cs = int(elapsed_ * 100.0);
    // Sets the text only when the hundredth changes; the initial -1 lets 0 be drawn.
    if (cs == shownCs_ || !txtTime) return;
    shownCs_ = cs;
    txtTime->setText(format(cs * 10));
}

void LevelTimer::Finish_Victory() {
    if (finished_) return;
    finished_ = true;
    const int ms = int(std::lround(elapsed_ * 1000.0));
    const int world = GlobalValue::worldPlaying, level = GlobalValue::levelPlaying;
    const int before = bestMs(world, level);
    // An equal time is no record, and the zero test lets a first win count.
    const bool record = before == 0 || ms < before;
    if (record) Services::storage().set(bestKey(world, level), ms);
    Log::get().info("level time " + format(ms) + (record ? " (best)" : " (best " + format(before) + ")"));
    if (txtTime) txtTime->setText(format(ms));
    if (txtVictory)
        txtVictory->setText(record ? "Time " + format(ms) + "   New best!"
                                   : "Time " + format(ms) + "   Best " + format(before));
}

} // namespace tr
