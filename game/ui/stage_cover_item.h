#pragma once
// One chapter on the chapter screen: its stage range, its stars out of 30 and a still picture
// of its first stage, or a lock with the stars that open it.

#include "engine/ui/label.h"

class StageCoverItem : public kx::Component {
 public:
  kx::Handle<kx::Label> levels;
  kx::Handle<kx::Label> stars;
  kx::Handle<kx::Label> UnlockStars;
  kx::Handle<kx::GameObject> unlockCover;
  kx::Handle<kx::GameObject> levelRoot;
  int selectStageNum = 0;
  int selectChapter = 0;
  bool isUnlock = false;

  /// Builds the cover of the chapter of stages `stageNum` to `stageEnd`; a locked chapter
  /// only as far as its lock.
  void InitItem(int stageNum, int stageEnd);
  /// Opens the chapter when the player's total stars reach its threshold.
  bool CheckUnlock();
  /// The stored stars of stages `start` to `end`.
  int GetStars(int start, int end);
  void OnClickStageItem();
  kx::Coroutine SetSortingOrder();

  void VisitFields(kx::FieldVisitor& v) override;
};
