#pragma once
// The module's server object "VNmRuvel.VNmRuvelDmr": its providers and its registration.

#include "platform/appserver/TSqlAppServer.h"

#include <vector>

inline constexpr const char16_t* kVNmRuvelServerGUID = u"{B7E5A294-38F7-490E-807C-58303A87C39C}";
inline constexpr const char16_t* kVNmRuvelServerName = u"VNmRuvel.VNmRuvelDmr";

// Every provider of the module's server, by name.
const std::vector<TSqlProvider>& VNmRuvelProviders();

// Registers the module's server in TAppServerRegistry. Idempotent; CreateServer calls it, so an
// explicit call is only needed to look the server up before anything was created.
void RegisterVNmRuvelServer();
