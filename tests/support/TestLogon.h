#pragma once
// Points the base package's logon globals at a test's database: the suite user is the database
// login, as in an office whose clerks log on to the shared server.

#include "support/TestBackend.h"
#include "platform/suite/Ugnnorma.h"

inline void UseTestDatabase(const TestDb& db, const QString& user, const QString& password = TestDb::Password())
{
    const TLogonContext l = db.Logon(user, password);
    gStProtocolo = l.Protocol;
    gStAliasCnx = l.Alias;
    gStParSrv = l.Server;
    gStParUsu = l.User;
    gStParPas = l.Password;
}
