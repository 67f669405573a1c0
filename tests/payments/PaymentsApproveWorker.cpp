// A clerk approving payment records in a process of its own, for a test that kills it: posts
// new records of one company into one database file, as the base form does, every one approved
// (half of them inserted approved, half inserted pending and then edited to approved), and prints
// each approved record once its post has returned.
//
//   payments_approve_worker DATABASE COMPANY EMPLOYEE COUNT
//
// Line printed per approved record: "EMPLOYEE RMT_SOUV RMT_RUVE". Exit status 0 when every
// record was stored, 1 with the message on standard error otherwise.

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
        std::fprintf(stderr, "usage: payments_approve_worker DATABASE COMPANY EMPLOYEE COUNT\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int company = QString::fromLocal8Bit(argv[2]).toInt();
    const int employee = QString::fromLocal8Bit(argv[3]).toInt();
    const int count = QString::fromLocal8Bit(argv[4]).toInt();
    try {
        OpenPaymentsAsWorker(QString::fromLocal8Bit(argv[1]), company, QStringLiteral("E%1").arg(employee));
        TDtmNmRuvel* dm = DtmNmRuvel;
        dm->QryNmPauvr->Close();
        dm->QryNmPauvr->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(company);
        dm->QryNmPauvr->Open();
        dm->QryNmRuvel->Close();
        dm->QryNmRuvel->Open();
        for (int i = 0; i < count; ++i) {
            const bool twoSteps = i % 2 == 1;
            dm->QryNmRuvel->Append();
            dm->QryNmRuvelCOD_EMPL->SetAsFloat(employee);
            dm->QryNmRuvelNRO_CONT->SetAsString(QStringLiteral("C-%1").arg(employee));
            dm->QryNmRuvelRMT_SOUV->SetAsInteger(i + 1);
            dm->QryNmRuvelMES_PAGO->SetAsInteger(1 + i % 12);
            dm->QryNmRuvelANO_PAGO->SetAsInteger(2000 + i / 12);
            dm->QryNmRuvelFEC_PAGO->SetAsDateTime(TDateTime::EncodeDate(2000 + i / 12, 1 + i % 12, 15));
            dm->QryNmRuvelVAL_SUBS->SetAsFloat(100.0 + i);
            dm->QryNmRuvelSAL_ANTE->SetAsFloat(500.0);
            dm->QryNmRuvelSAL_NUEV->SetAsFloat(400.0);
            dm->QryNmRuvelEST_SOLI->SetAsString(twoSteps ? QStringLiteral("P") : QStringLiteral("A"));
            dm->QryNmRuvel->Post();
            if (twoSteps) {
                dm->QryNmRuvel->Edit();
                dm->QryNmRuvelEST_SOLI->SetAsString(QStringLiteral("A"));
                dm->QryNmRuvel->Post();
            }
            std::printf("%d %d %d\n", employee, i + 1, dm->QryNmRuvelRMT_RUVE->AsInteger());
            std::fflush(stdout);
        }
        ClosePaymentsAsWorker();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "employee %d: %s\n", employee, e.what());
        return 1;
    }
    return 0;
}
