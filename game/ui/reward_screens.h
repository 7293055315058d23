#pragma once
// What the lucky spin and the coin store share beyond the coin flight.

/// Sends "RewardVedioIsReadyToShow" when a rewarded video is ready, else "RewardVedioNotOK".
void AnnounceRewardedVideo();
/// Replays the victory panel's particle effect when it is open under the closing screen.
void RestartVictoryEffect();
