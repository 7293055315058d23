// Step 5 of the physics room: Box2D's listeners only count touching contacts per collider
// pair during the step; after it, the callbacks run in pair order (contact begins and trigger
// enters, then trigger stays, then trigger exits).

#include "engine/physics/physics_internal.h"

namespace kx {

// The records and helpers private to the physics room.
using namespace detail;

namespace {

template <class Fn>
void ForEachReceiver(GameObject& object, Fn&& fn) {
  // Index loop: a callback may add components.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (c->alive() && c->isActiveAndEnabled()) {
      if (!fn(*c)) return;
    }
  }
}

}  // namespace

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  auto* ra = reinterpret_cast<ColliderRecord*>(fa->GetUserData().pointer);
  auto* rb = reinterpret_cast<ColliderRecord*>(fb->GetUserData().pointer);
  if (!ra || !rb || ra == rb) return;
  const bool aFirst = ra->seq < rb->seq;
  ColliderRecord* lo = aFirst ? ra : rb;
  ColliderRecord* hi = aFirst ? rb : ra;
  PairState& p = pairs[{lo->seq, hi->seq}];
  p.a = lo;
  p.b = hi;
  ++p.count;
  if (p.wasTouching || p.hasFirstContact) return;
  p.hasFirstContact = true;
  Contact2D& c = p.first;
  c = Contact2D{};
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  // Box2D's normal points from fixture A to B; ours, seen from `lo`, from the other towards it.
  const Vec2 n = FromB2(wm.normal);
  c.normal = aFirst ? -n : n;
  c.pointCount = contact->GetManifold()->pointCount;
  for (int i = 0; i < c.pointCount && i < 2; ++i) c.points[i] = FromB2(wm.points[i]);
  const b2Body* bodyLo = (aFirst ? fa : fb)->GetBody();
  const b2Body* bodyHi = (aFirst ? fb : fa)->GetBody();
  c.relativeVelocity = FromB2(bodyHi->GetLinearVelocity() - bodyLo->GetLinearVelocity());
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  auto* ra = reinterpret_cast<ColliderRecord*>(contact->GetFixtureA()->GetUserData().pointer);
  auto* rb = reinterpret_cast<ColliderRecord*>(contact->GetFixtureB()->GetUserData().pointer);
  if (!ra || !rb || ra == rb) return;
  auto key = ra->seq < rb->seq ? std::pair(ra->seq, rb->seq) : std::pair(rb->seq, ra->seq);
  auto it = pairs.find(key);
  if (it != pairs.end() && it->second.count > 0) --it->second.count;
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  auto* ra = reinterpret_cast<ColliderRecord*>(a->GetUserData().pointer);
  auto* rb = reinterpret_cast<ColliderRecord*>(b->GetUserData().pointer);
  if (!ra || !rb || !ra->owner || !rb->owner) return false;
  return outer.layers_.Collides(ra->owner->gameObject().layer(), rb->owner->gameObject().layer());
}

void PhysicsWorld::Impl::Dispatch() {
  using Kind = EventKind;
  firsts.clear();
  stays.clear();
  exits.clear();
  for (auto& [key, p] : pairs) {
    const bool now = p.count > 0;
    const bool trigger = p.a->sensor || p.b->sensor;
    if (now && !p.wasTouching) firsts.push_back({&p, trigger ? Kind::Enter : Kind::Begin});
    if (now && trigger) stays.push_back({&p, Kind::Stay});
    if (!now && p.wasTouching && trigger) exits.push_back({&p, Kind::Exit});
    p.wasTouching = now;
    p.hasFirstContact = false;
  }

  auto live = [](const ColliderRecord* r) { return r->owner && r->owner->alive(); };
  auto deliverSide = [&](ColliderRecord& self, ColliderRecord& other, Kind kind,
                         const Contact2D* contact) {
    GameObject& own = self.owner->gameObject();
    GameObject* bodyObject =
        self.body && self.body->owner ? &self.body->owner->gameObject() : nullptr;
    if (bodyObject == &own) bodyObject = nullptr;
    for (GameObject* receiver : {&own, bodyObject}) {
      if (!receiver) continue;
      ForEachReceiver(*receiver, [&](Component& c) {
        switch (kind) {
          case Kind::Begin:
            c.OnContactBegin(*contact);
            break;
          case Kind::Enter:
            c.OnTriggerEnter(*other.owner);
            break;
          case Kind::Stay:
            c.OnTriggerStay(*other.owner);
            break;
          case Kind::Exit:
            c.OnTriggerExit(*other.owner);
            break;
        }
        // Nobody destroyed by a callback hears of this step again.
        return live(&self) && live(&other) && receiver->alive();
      });
      if (!live(&self) || !live(&other)) return;
    }
  };
  auto deliver = [&](const Event& e) {
    PairState& p = *e.pair;
    if (!live(p.a) || !live(p.b)) return;
    Contact2D fromA, fromB;
    if (e.kind == Kind::Begin) {
      fromA = p.first;
      fromA.collider = p.a->owner;
      fromA.otherCollider = p.b->owner;
      fromA.rigidbody = p.a->body ? p.a->body->owner : nullptr;
      fromA.otherRigidbody = p.b->body ? p.b->body->owner : nullptr;
      fromA.otherObject = &p.b->owner->gameObject();
      fromB = fromA;
      std::swap(fromB.collider, fromB.otherCollider);
      std::swap(fromB.rigidbody, fromB.otherRigidbody);
      fromB.otherObject = &p.a->owner->gameObject();
      fromB.normal = -fromA.normal;
      fromB.relativeVelocity = -fromA.relativeVelocity;
    }
    deliverSide(*p.a, *p.b, e.kind, &fromA);
    if (!live(p.a) || !live(p.b)) return;
    deliverSide(*p.b, *p.a, e.kind, &fromB);
  };

  dispatching = true;
  for (const Event& e : firsts) deliver(e);
  for (const Event& e : stays) deliver(e);
  for (const Event& e : exits) deliver(e);
  dispatching = false;
  std::erase_if(pairs, [](const auto& entry) { return entry.second.count <= 0; });
}

// --- PhysicsWorld ------------------------------------------------------------------------

}  // namespace kx
