#pragma once
// The module's server object "VNmRuvel.VNmRuvelDmr": its providers and its registration.

#include "platform/appserver/TSqlAppServer.h"

#include <QString>

#include <vector>

inline constexpr const char16_t* kVNmRuvelServerGUID = u"{B7E5A294-38F7-490E-807C-58303A87C39C}";
inline constexpr const char16_t* kVNmRuvelServerName = u"VNmRuvel.VNmRuvelDmr";

// Every provider of the module's server, by name.
const std::vector<TSqlProvider>& VNmRuvelProviders();

// The statement that BuscarPathProgramaArreglo runs for each program code.
QString VNmRuvelProgramPaths();

// Registers the module's server in TAppServerRegistry. Idempotent; the module calls it when its
// data modules and its window are created, before any dataset reaches the server.
void RegisterVNmRuvelServer();
