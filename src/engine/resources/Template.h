#pragma once
// A template is a factory: instantiating one builds a fresh object tree. Its components wake
// (Awake, OnEnable) only once the whole tree is built.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk {

class Engine;
class GameObject;

class Template {
public:
    // Builds the tree under `parent` (null for a root) and returns its root.
    using Builder = std::function<GameObject*(Engine&, GameObject* parent)>;

    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& name() const { return name_; }

    GameObject* Instantiate(Engine& engine, GameObject* parent = nullptr) const;
    GameObject* Instantiate(Engine& engine, const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr) const;

private:
    std::string name_;
    Builder builder_;
};

}  // namespace smk
