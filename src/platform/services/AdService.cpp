/*
 * Simulates interstitial and rewarded ads that stay up for a set time. Showing one opens it, and
 * may suspend the game and pause its sound; update() ages it, and finish() undoes what open()
 * stopped and reports a rewarded result. Rewarded requests that cannot play are queued and
 * answered as failed by the next update(), so their callbacks do not run inside show(). Forced
 * settings override readiness and results.
 */
#include "platform/services/AdService.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tr {

const char* toString(RewardedForce force) {
    switch (force) {
    case RewardedForce::Finished:
        return "finished";
    case RewardedForce::Skipped:
        return "skipped";
    case RewardedForce::Failed:
        return "failed";
    case RewardedForce::NotReady:
        return "not-ready";
    }
    return "?";
}

const char* toString(AdResult result) {
    switch (result) {
    case AdResult::Failed:
        return "failed";
    case AdResult::Skipped:
        return "skipped";
    case AdResult::Finished:
        return "finished";
    }
    return "failed";
}

bool AdService::isReady() const { return forcedInterstitial_.value_or(true); }

bool AdService::isReady(const std::string& placement) const {
    if (placement != rewardedPlacement) return false;
    if (forcedRewarded_ == RewardedForce::NotReady) {
        Log::get().trace("ad rewarded not-ready");
        return false;
    }
    return true;
}

void AdService::show() {
    if (!isReady()) {
        Log::get().warn("ad service: the interstitial was asked for while not ready");
        return;
    }
    if (isShowing()) return; // one ad at a time; a second request while one is up is dropped
    open(Kind::Interstitial, "", {});
    Log::get().trace("ad interstitial shown");
}

void AdService::show(const std::string& placement, ShowOptions options) {
    const bool bad =
        placement != rewardedPlacement || forcedRewarded_ == RewardedForce::NotReady || isShowing();
    if (bad) Log::get().warn("ad service: placement '" + placement + "' cannot be shown now");
    if (bad || forcedRewarded_ == RewardedForce::Failed) {
        // The network answers a video that cannot play with "failed", later, like any other result.
        failedRequests_.push_back(std::move(options.resultCallback));
        return;
    }
    open(Kind::Rewarded, placement, std::move(options.resultCallback));
}

void AdService::open(Kind kind, const std::string& placement, ResultCallback cb) {
    showing_ = {};
    showing_.kind = kind;
    showing_.placement = placement;
    // A duration of 0 neither suspends nor mutes the game, and the ad finishes at the next
    // update().
    showing_.duration =
        windowed_ ? (kind == Kind::Rewarded ? videoSeconds : interstitialSeconds) : headlessSeconds_;
    pending_ = std::move(cb);
    // A phone puts the game in the background while an ad is up: game time and sound stop.
    if (showing_.duration > 0.f) {
        // Only a game that is still running is suspended and marked, so finish() does not resume
        // one that something else had suspended.
        if (Engine* e = Engine::current(); e && !e->suspended()) {
            e->setSuspended(true);
            suspendedByUs_ = true;
        }
        if (windowed_ && !Audio::get().listenerPaused()) {
            Audio::get().setListenerPaused(true);
            pausedSoundByUs_ = true;
        }
    }
}

void AdService::update(Engine* engine, float unscaledDelta) {
    if (!failedRequests_.empty()) {
        // Taken out of the member before the calls, because a callback may call show() and queue
        // another failure; that one waits for the next update().
        auto failed = std::move(failedRequests_);
        failedRequests_.clear();
        for (auto& cb : failed) report(AdResult::Failed, cb);
    }
    if (!isShowing()) return;
    showing_.elapsed += unscaledDelta;
    // The tolerance absorbs rounding in the summed deltas, which could otherwise hold the ad one
    // frame longer.
    if (showing_.elapsed + 1e-6f >= showing_.duration) finish(engine, AdResult::Finished);
}

void AdService::closeByPlayer() {
    if (!isShowing()) return;
    // A video closed before its end was skipped; an interstitial simply closes.
    finish(Engine::current(),
           showing_.elapsed + 1e-6f >= showing_.duration ? AdResult::Finished : AdResult::Skipped);
}

void AdService::finish(Engine* engine, AdResult natural) {
    // State is moved out and cleared, and the game resumed, before the callback runs; a callback
    // that opens a new ad would otherwise have it wiped here.
    Showing was = showing_;
    ResultCallback cb = std::move(pending_);
    pending_ = nullptr;
    showing_ = {};
    if (suspendedByUs_) {
        if (engine) engine->setSuspended(false);
        suspendedByUs_ = false;
    }
    if (pausedSoundByUs_) {
        Audio::get().setListenerPaused(false);
        pausedSoundByUs_ = false;
    }
    if (was.kind != Kind::Rewarded) return;

    AdResult result = natural;
    // A forced result wins over how the ad ended: forced Skipped reports skipped even after a full
    // run.
    if (forcedRewarded_ == RewardedForce::Finished)
        result = AdResult::Finished;
    else if (forcedRewarded_ == RewardedForce::Skipped)
        result = AdResult::Skipped;
    report(result, cb);
}

void AdService::report(AdResult result, const ResultCallback& cb) {
    Log::get().trace(std::string("ad rewarded ") + toString(result));
    if (cb) cb(result);
}

void AdService::reset() {
    // Suspension and mute are undone first, since the assignment below clears the flags that
    // record them. Waiting callbacks are dropped without a call.
    if (suspendedByUs_)
        if (Engine* e = Engine::current()) e->setSuspended(false);
    if (pausedSoundByUs_) Audio::get().setListenerPaused(false);
    *this = AdService();
}

} // namespace tr
