#pragma once
// The logon in force, as the components read it: the connection makes its server object from it,
// the related-program links pass it on. The suite's base package keeps it in its globals
// (platform/suite/Ugnnorma.h) and answers for it; the components cannot include that package,
// whose base form is made of them.

#include "platform/appserver/TAppServer.h"
#include "platform/runtime/UnicodeString.h"

struct TSuiteLogon {
    TLogonContext Connection;  // gStProtocolo, gStAliasCnx, gStParSrv, gStParUsu, gStParPas
    UnicodeString User;  // gStCodiUsua, the logged-on user's code

    using Source = TSuiteLogon (*)();
    // The base package sets its answer as soon as it is part of the program.
    static void SetSource(Source source);
    // Read afresh at each call; empty while nothing answers (no base package, so no logon).
    static TSuiteLogon Current();
};
