#include "engine/physics/register_physics.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component_registry.h"

namespace kx {

void RegisterPhysicsComponents() {
  ComponentRegistry::Add<Rigidbody2D>("Rigidbody2D");
  ComponentRegistry::Add<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Add<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Add<PolygonCollider2D>("PolygonCollider2D");
  ComponentRegistry::Add<EdgeCollider2D>("EdgeCollider2D");
}

}  // namespace kx
