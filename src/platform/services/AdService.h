#pragma once
// The advertising service, simulated. It has the placements a phone's ad network would have: a
// default interstitial and the rewarded video "rewardedVideo". In a window an ad is an overlay
// drawn over the game, which is suspended meanwhile (as a phone suspends the app); without a window
// an ad ends after a short simulated time. Readiness and results can be forced from the command
// line, so that tests can walk every path.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tr {

class Engine;

/// How a shown ad ended, as the ad network reports it to the game.
enum class AdResult { Failed, Skipped, Finished };
const char* toString(AdResult result); ///< "failed", "skipped", "finished"

/// What the command line may force about the rewarded video: how it ends, or that it is not ready.
enum class RewardedForce { Finished, Skipped, Failed, NotReady };
const char* toString(RewardedForce force); ///< "finished", "skipped", "failed", "not-ready"

class AdService {
public:
    static constexpr const char* rewardedPlacement = "rewardedVideo";
    /// Length of the simulated rewarded video in a window, and how long an interstitial stays up.
    static constexpr float videoSeconds = 6.f;
    static constexpr float interstitialSeconds = 4.f;

    using ResultCallback = std::function<void(AdResult)>;
    struct ShowOptions {
        ResultCallback resultCallback;
    };

    enum class Kind { None, Interstitial, Rewarded };
    /// What is on screen now, for the overlay drawing and the window's input.
    struct Showing {
        Kind kind = Kind::None;
        std::string placement;
        float elapsed = 0.f;  ///< unscaled seconds since it opened
        float duration = 0.f; ///< when it closes by itself
    };

    // The game's side ------------------------------------------------------------------------
    /// Is the default (interstitial) placement ready?
    bool isReady() const;
    /// Shows the default interstitial placement. Traces "ad interstitial shown".
    void show();
    /// Is a named placement ready? Only "rewardedVideo" exists.
    bool isReady(const std::string& placement) const;
    /// Shows a named placement; the callback gets the result once the ad closes (never from
    /// inside this call). Traces "ad rewarded RESULT" when it ends.
    void show(const std::string& placement, ShowOptions options);

    // The platform's side --------------------------------------------------------------------
    /// Without a window ads end after `headlessSeconds` of simulated time (0: on the next frame)
    /// and nothing is drawn; in a window they stay up for the player.
    void setWindowed(bool windowed) { windowed_ = windowed; }
    bool windowed() const { return windowed_; }
    void setHeadlessSeconds(float s) { headlessSeconds_ = s; }
    /// nullopt: the service decides (ready, and the player's choice in a window, finished without).
    void forceInterstitial(std::optional<bool> ready) { forcedInterstitial_ = ready; }
    void forceRewarded(std::optional<RewardedForce> force) { forcedRewarded_ = force; }
    /// Advances an open ad by real time; ends it when its time is up. Called once per frame.
    void update(Engine* engine, float unscaledDelta);
    /// The player closed the ad (a click on an interstitial, the skip button of a video).
    void closeByPlayer();
    const Showing& showing() const { return showing_; }
    bool isShowing() const { return showing_.kind != Kind::None; }
    /// Forgets any open ad and every forced setting (tests).
    void reset();

private:
    void open(Kind kind, const std::string& placement, ResultCallback cb);
    void finish(Engine* engine, AdResult natural);
    static void report(AdResult result, const ResultCallback& cb);

    bool windowed_ = false;
    float headlessSeconds_ = 0.f;
    std::optional<bool> forcedInterstitial_;
    std::optional<RewardedForce> forcedRewarded_;
    Showing showing_;
    ResultCallback pending_;
    /// Requests that failed before anything showed; answered on the next update, never inside show().
    std::vector<ResultCallback> failedRequests_;
    bool suspendedByUs_ = false;
    bool pausedSoundByUs_ = false;
};

} // namespace tr
