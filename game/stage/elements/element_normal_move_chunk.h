#pragma once
// A platform that travels between waypoints: it moves to the next one, waits there while it
// turns to that waypoint's angle, then goes on, once, in a loop or back and forth.

#include <vector>

#include "game/stage/elements/stage_element.h"

enum class LoopType { Once = 0, Loop = 1, PingPong = 2 };

class Element_NormalMoveChunk : public StageElement {
 public:
  void OnFirstTick() override;
  void OnPhysicsStep() override;
  void VisitFields(kx::FieldVisitor& v) override;

  void MoveOnce();
  void MoveLoop();
  void MovePingPong();
  void MoveToNextPosition();
  void RotateToNextRotation();
  bool IsArrived(kx::Vec3 from, kx::Vec3 to);

  float moveSpeed = 0.05f;
  float rotationSpeed = 0.2f;
  std::vector<kx::Handle<kx::GameObject>> wayPoints;
  std::vector<float> stayTimes;
  std::vector<float> rotationAngles;
  LoopType loopType = LoopType::Once;
  bool isLerp = false;
  int nextIndex = 0;
  int wayPointsCount = 0;
  float positionLerp_t = 0;
  float rotationLerp_t = 0;
  float updateIntervalTime = 0.1f;
  float currentIntervalTime = 0;
  float currentStayTime = 0;
  bool isArrivedNextPoint = false;
  bool isPingPongReturn = true;

 private:
  /// The one step the three loop types share.
  void Step();
  void Advance();
  /// The waypoint at `index`, or null (reported once) when the lists do not reach it.
  kx::GameObject* WayPoint(int index);

  bool reported_ = false;
};
