#pragma once
// The clock of a level: game time from the level's start to its end, on the interface while the
// level runs, and the best winning time of each level, kept with the progress in milliseconds.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class UiText;

class LevelTimer : public Behaviour {
    TR_COMPONENT_TYPE(LevelTimer)
public:
    static void describe(TypeBuilder<LevelTimer>& t);
    static inline Ref<LevelTimer> instance;

    /// The running time on the interface.
    Ref<UiText> txtTime;
    /// The line of the victory panel that tells this run's time and the best one.
    Ref<UiText> txtVictory;

    void onCreated() override;
    void onFrame() override;

    /// Seconds of game time since the level started; stops with a win or a death, and goes on
    /// after a revive.
    double elapsed() const { return elapsed_; }
    /// The level was won: the time stops and, when it beats the stored one, becomes the best.
    void Finish_Victory();

    /// The stored key of a level's best time: "World1_Level3_BestMs", "Bike_Track3_BestMs".
    static std::string bestKey(int world, int level);
    /// The best winning time of a level in milliseconds; 0 when it was never won.
    static int bestMs(int world, int level);
    /// "m:ss.cc", e.g. 1:05.40.
    static std::string format(int ms);

private:
    void show();
    double elapsed_ = 0;
    int shownCs_ = -1;
    bool finished_ = false;
};

} // namespace tr
