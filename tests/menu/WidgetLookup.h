#pragma once
// What a menu test reads off a widget by its object's name, whether its panel is shown or not.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace smk::test {

// Whether the object called `name` exists and is shown.
inline bool ActiveByName(const Engine& engine, const std::string& name) {
    GameObject* g = engine.FindIncludingInactive(name);
    return g && g->activeInHierarchy();
}

// The text of the first label at or under the object called `name`; a marker naming it when
// there is none, so a failed comparison says what was missing.
inline std::string TextByName(const Engine& engine, const std::string& name) {
    GameObject* g = engine.FindIncludingInactive(name);
    Text* t = g ? g->GetComponentInChildren<Text>(true) : nullptr;
    return t ? t->text : "<missing " + name + ">";
}

}  // namespace smk::test
