#pragma once
// What the lucky spin and the coin store ask of the ad service and of the victory panel.

/// Sends "RewardVedioIsReadyToShow" when a rewarded video is ready, else "RewardVedioNotOK".
void AnnounceRewardedVideo();
/// When a rewarded video is ready: shows it, requests the next one and sends
/// "ClickRewardVedio"; true then. False (nothing done) when none is ready.
bool ShowRewardedVideo();
/// Replays the victory panel's particle effects when it is open under the closing screen.
void RestartVictoryEffect();
