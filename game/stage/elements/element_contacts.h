#pragma once
// What the elements read of the bodies that touch them.

#include "engine/physics/collider2d.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody2d.h"

/// The ball's collision layer; free bodies that fans and springs also push are on 11.
inline constexpr int kBallLayer = 8;
inline constexpr int kFreeBodyLayer = 11;

/// The object of the other body in a contact (of its collider when it has no body).
inline kx::GameObject* ContactBodyObject(const kx::Contact2D& contact) {
  if (contact.otherRigidbody) return &contact.otherRigidbody->gameObject();
  return contact.otherObject;
}

inline int ContactBodyLayer(const kx::Contact2D& contact) {
  const kx::GameObject* other = ContactBodyObject(contact);
  return other ? other->layer() : -1;
}

inline bool IsPushedLayer(int layer) { return layer == kBallLayer || layer == kFreeBodyLayer; }
