/*
 * Keeps the ownership tree of scene objects: each object owns its children and components through
 * unique pointers, while parent_ is a plain back pointer. Reparenting takes the owning pointer out
 * of the old parent or the engine's root list and hands it to the new holder. Changes of active
 * state and attached components are passed on to the engine. Lookups walk the same tree and skip
 * dead children.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace smk {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (auto& c : children_) c->SetLayerRecursively(layer);
}

// Changes only this object's own flag; the engine is told afterwards, so it sees the new value.
// Setting the same value again, or calling this on a dead object, notifies nobody.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    engine_.HierarchyActiveChanged(this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this || !IsAlive()) return;
    // Refusing a descendant keeps the tree free of cycles, which would make the upward walks in
    // IsChildOf and sceneHandle endless.
    if (newParent && newParent->IsChildOf(this)) {
        engine_.log().Warning("Cannot parent " + name_ + " under its own child " + newParent->name());
        return;
    }
    // The world values are read while the old parent is still in place, since detaching clears
    // parent_.
    const Vector3 worldPos = transform_.position();
    const Quaternion worldRot = transform_.rotation();
    const Vector3 worldScale = transform_.lossyScale();

    // From here the local pointer is the sole owner, so it must be handed on or the object is
    // destroyed. A null result leaves the hierarchy as it was.
    std::unique_ptr<GameObject> self = parent_ ? parent_->DetachChild(this) : engine_.TakeRoot(this);
    if (!self) return;
    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else {
        engine_.AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        if (newParent) {
            Vector3 ps = newParent->transform().lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis keeps the
            // world value instead of dividing.
            auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
            transform_.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
        } else {
            transform_.SetLocalScale(worldScale);
        }
    }
    engine_.HierarchyActiveChanged(this);
}

GameObject* GameObject::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& c : children_) {
        if (!c->IsAlive() || c->name() != head) continue;
        if (slash == std::string::npos) return c.get();
        // For "a/b", a first child "a" without a "b" does not end the search; later siblings also
        // named "a" are tried.
        if (GameObject* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

GameObject* GameObject::FindDeep(const std::string& name) const {
    for (auto& c : children_) {
        if (!c->IsAlive()) continue;
        if (c->name() == name) return c.get();
        if (GameObject* g = c->FindDeep(name)) return g;
    }
    return nullptr;
}

// An object counts as a child of itself, because the walk starts at this.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

int GameObject::sceneHandle() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->rootScene;
}

bool GameObject::dontDestroyOnLoad() const { return sceneHandle() == 0; }

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    // The raw pointer is kept because c is empty after the move. Binding and storing come first,
    // so the engine is told about a component that is already in place.
    Component* raw = c.get();
    raw->BindForEngine(this);
    components_.push_back(std::move(c));
    engine_.ComponentAttached(raw);
}

std::unique_ptr<Component> GameObject::DetachComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it == components_.end()) return nullptr;
    std::unique_ptr<Component> out = std::move(*it);
    components_.erase(it);
    return out;
}

// Ownership passes to the caller, and null means the object was not a direct child.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->activeInHierarchy_ = child->activeSelf_ && activeInHierarchy_;
    children_.push_back(std::move(child));
}

}  // namespace smk
