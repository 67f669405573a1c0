#pragma once
// What the worker programs of the payments tests share: the logon as the host gives it and the
// module's data module and window. DATABASE is the logon's alias; the protocol, server, login and
// password come from VNM_WORKER_PROTOCOL, VNM_WORKER_SERVER, VNM_WORKER_USER and
// VNM_WORKER_PASSWORD (SQLite when unset), as the test that starts the worker sets them.

#include "payments/DNmRuvel.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "screen/UNmRuvel.h"

#include <QString>

// Logs `user` on to `company` and creates the data module and the window, as a load does.
inline void OpenPaymentsAsWorker(const QString& database, int company, const QString& user)
{
    const QString protocol = qEnvironmentVariable("VNM_WORKER_PROTOCOL");
    gStProtocolo = protocol.isEmpty() ? QStringLiteral("SQLITE") : protocol;
    gStAliasCnx = database;
    gStParSrv = qEnvironmentVariable("VNM_WORKER_SERVER");
    gStCodiUsua = user;
    // The window's creation takes the user and the company from the logon.
    gStParUsu = qEnvironmentVariable("VNM_WORKER_USER", gStCodiUsua);
    gStParPas = qEnvironmentVariable("VNM_WORKER_PASSWORD");
    gStParEmp = QString::number(company);
    Application->Tag = company;
    Application->CreateForm(DtmNmRuvel);
    Application->CreateForm(FrmNmRuvel);
}

// Releases the window and the data module, as an unload does.
inline void ClosePaymentsAsWorker()
{
    delete FrmNmRuvel;
    FrmNmRuvel = nullptr;
    delete DtmNmRuvel;
    DtmNmRuvel = nullptr;
}
