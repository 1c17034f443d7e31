#pragma once
// The menu's test of the internet connection: one GET of the configured address, waited for
// without a time limit of its own; online means the request ended without an error.
#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace smk {

class IHttpClient;

namespace ConnectivityProbe {

// Calls `checked(online)` on the main thread once the request has finished. Run as a routine of
// the component that owns `checked`, so the call never outlives it.
Routine Run(IHttpClient& http, std::string url, std::function<void(bool)> checked);

}  // namespace ConnectivityProbe
}  // namespace smk
