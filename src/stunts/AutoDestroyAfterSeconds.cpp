#include "stunts/AutoDestroyAfterSeconds.h"

#include "engine/core/Engine.h"

namespace smk {

// Counted from every showing, not only the first: a pooled spark is shown again and again, and
// hiding the object ends the running count with it.
void AutoDestroyAfterSeconds::OnEnable() { StartRoutine(Expire()); }

Routine AutoDestroyAfterSeconds::Expire() {
    co_await WaitForSeconds(kLifetime);
    if (Disable) {
        gameObject().SetActive(false);
    } else {
        engine().Destroy(&gameObject());
    }
}

}  // namespace smk
