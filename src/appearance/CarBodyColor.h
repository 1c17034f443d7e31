#pragma once
// A car's livery record: the paint and material parameters every catalogue car carries as its
// stock livery and every saved livery restores. Colours other than the glass always keep A = 1.
#include "engine/math/Color.h"

namespace smk {

struct CarBodyColor {
    Color carBodyColor{0, 0, 0, 0};
    Color specularColor{0, 0, 0, 0};
    Color reflectionColor{1, 1, 1, 1};
    int opaqueLevel = 0;
    float metallicGlossLevel = 0.f;
    int flakeLevel = 0;
    Color smokeColor{0, 0, 0, 0};
    Color glassColor{0, 0, 0, 0.2f};
    Color rimColor{0.3f, 0.3f, 0.3f, 1};
    Color nosColor{1, 0.35f, 0, 1};
    Color neonColor{0, 0, 0, 1};

    // Sets A to 1 on every colour but the glass, as loading a livery does.
    void ForceOpaqueAlphas();
};

inline void CarBodyColor::ForceOpaqueAlphas() {
    for (Color* c : {&carBodyColor, &specularColor, &reflectionColor, &smokeColor, &rimColor, &nosColor, &neonColor})
        c->a = 1.f;
}

}  // namespace smk
