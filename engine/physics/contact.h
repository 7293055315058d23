#pragma once
// What a contact-begin callback is told, seen from the receiving object.

#include "engine/base/math.h"

namespace kx {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct Contact2D {
  /// The receiver's collider and the one it touched.
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  /// Their bodies (null for a collider without a body).
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  /// The object of the other collider.
  GameObject* otherObject = nullptr;
  /// Unit normal pointing from the other collider towards the receiver's.
  Vec2 normal;
  /// Up to two world contact points.
  int pointCount = 0;
  Vec2 points[2];
  /// Velocity of the other body minus the receiver's, at first touch (before the solve).
  Vec2 relativeVelocity;
};

}  // namespace kx
