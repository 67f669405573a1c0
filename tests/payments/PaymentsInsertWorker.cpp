// A user of the payment screen in a process of its own: posts new payment records of one company
// into one database, as the base form does, and prints the number each record got.
//
//   payments_insert_worker DATABASE COMPANY WORKER COUNT
//
// DATABASE is the logon's alias; the protocol, server, login and password come from
// VNM_WORKER_PROTOCOL, VNM_WORKER_SERVER, VNM_WORKER_USER and VNM_WORKER_PASSWORD (SQLite when unset).
// The records of worker W belong to employee 2000 + W, so the workers never share a key. Exit
// status 0 when every record was stored, 1 with the message on standard error otherwise.

#include "PaymentsWorker.h"

#include "payments/DNmRuvel.h"
#include "platform/runtime/Exceptions.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "screen/UNmRuvel.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: payments_insert_worker DATABASE COMPANY WORKER COUNT\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int company = QString::fromLocal8Bit(argv[2]).toInt();
    const int worker = QString::fromLocal8Bit(argv[3]).toInt();
    const int count = QString::fromLocal8Bit(argv[4]).toInt();
    try {
        OpenPaymentsAsWorker(QString::fromLocal8Bit(argv[1]), company, QStringLiteral("W%1").arg(worker));
        TDtmNmRuvel* dm = DtmNmRuvel;
        dm->QryNmPauvr->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(company);
        dm->QryNmPauvr->Open();
        dm->QryNmRuvel->Open();
        for (int i = 0; i < count; ++i) {
            dm->QryNmRuvel->Append();
            dm->QryNmRuvelRMT_RUVE->SetAsInteger(0);
            dm->QryNmRuvelCOD_EMPL->SetAsFloat(2000 + worker);
            dm->QryNmRuvelNRO_CONT->SetAsString(QStringLiteral("C-%1").arg(worker));
            dm->QryNmRuvelRMT_SOUV->SetAsInteger(i + 1);
            dm->QryNmRuvelMES_PAGO->SetAsInteger(1 + i % 12);
            dm->QryNmRuvelANO_PAGO->SetAsInteger(2000 + i / 12);
            dm->QryNmRuvelVAL_SUBS->SetAsFloat(100.0);
            dm->QryNmRuvelSAL_ANTE->SetAsFloat(500.0);
            dm->QryNmRuvelSAL_NUEV->SetAsFloat(400.0);
            dm->QryNmRuvel->Post();
            std::printf("%d %d\n", i + 1, dm->QryNmRuvelRMT_RUVE->AsInteger());
        }
        std::fflush(stdout);
        ClosePaymentsAsWorker();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "worker %d: %s\n", worker, e.what());
        return 1;
    }
    return 0;
}
