#pragma once
// The tutorial overlay. (Its pointer and steps arrive with the interface.)

#include "game/ui/ui_type.h"

class ToturialPanel : public UIType {
 public:
  void InitToturial(int id, bool isclick) {
    step = id;
    tapping = isclick;
  }

  void VisitFields(kx::FieldVisitor& v) override {
    v("step", step);
    v("tapping", tapping);
  }

  int step = 0;
  bool tapping = false;
};
