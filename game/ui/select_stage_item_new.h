#pragma once
// One stage on the stage list: its number, the stars won and a still picture, or a lock until
// the stage before it in the chapter has been won.

#include <vector>

#include "engine/ui/label.h"

class SelectStageItem_New : public kx::Component {
 public:
  kx::Handle<kx::Label> stageName;
  /// A mark of the template that the code leaves as authored.
  kx::Handle<kx::GameObject> finishGameObject;
  kx::Handle<kx::GameObject> unlockMask;
  std::vector<kx::Handle<kx::GameObject>> starsObj;
  kx::Handle<kx::GameObject> levelRoot;
  int stageNum = 0;
  bool isUnlock = false;
  int selectChapter = 0;

  /// Builds the entry of stage `number`; a locked one only as far as its lock.
  void InitItem(int number);
  /// Open once the stage before it in the chapter has been won (the first always is).
  bool GetUnlockStatus();
  /// The stored stars of the stage.
  int GetStarsPerLevel();
  void OnClickStageItem();
  kx::Coroutine SetSortingOrder();

  void VisitFields(kx::FieldVisitor& v) override;
};
