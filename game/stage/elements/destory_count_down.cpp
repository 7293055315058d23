#include "game/stage/elements/destory_count_down.h"

#include "engine/scene/scene.h"

void DestoryCountDown::OnTick() {
  count += time().deltaTime;
  if (count >= CountDown) scene().Destroy(gameObject());
}

void DestoryCountDown::VisitFields(kx::FieldVisitor& v) {
  v("CountDown", CountDown);
  v("count", count);
  v.Op("CountTime", this, &DestoryCountDown::CountTime);
}
