#include "engine/scene/game_object.h"

#include "engine/scene/scene.h"

namespace kx {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31 || layer == layer_) return;
  layer_ = layer;
  for (auto& s : scene_.systems_) s->LayerChanged(*this);
}

bool GameObject::activeInHierarchy() const {
  if (!alive()) return false;
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  HierarchyActiveChanged();
}

void GameObject::Adopt(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = this;
  components_.push_back(std::move(c));
  scene_.Register(ref);
  if (!building_) HierarchyActiveChanged();
}

void GameObject::HierarchyActiveChanged() {
  if (building_ || !alive()) return;
  const bool active = activeInHierarchy();
  // Index loops: a hook may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.alive()) continue;
    const bool should = active && c.enabled_;
    if (should && !c.activated_) {
      if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
        if (!c.alive() || !activeInHierarchy() || !c.enabled_) continue;
      }
      c.activated_ = true;
      c.OnActivate();
    } else if (!should && c.activated_) {
      c.activated_ = false;
      c.OnDeactivate();
    }
  }
  for (std::size_t i = 0; i < transform_.children().size(); ++i) {
    transform_.children()[i]->gameObject().HierarchyActiveChanged();
  }
}

}  // namespace kx
