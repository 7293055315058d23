#pragma once

namespace kx {

/// Registers the physics components by name ("Rigidbody2D", "BoxCollider2D",
/// "CircleCollider2D", "PolygonCollider2D", "EdgeCollider2D") and the stage camera ("Camera").
void RegisterPhysicsComponents();

}  // namespace kx
