/*
 * Describes the module's server object as data: a list of named providers with their SQL, and one
 * statement that finds program paths. RegisterVNmRuvelServer puts a factory into
 * TAppServerRegistry under the server's GUID and name; the factory then builds a TSqlAppServer
 * from the logon, the providers and the path statement. Registration has to come before a dataset
 * asks for the server.
 */
#include "server/VNmRuvelServer.h"

// Provider names, parameter names and result columns are what clients address, so renaming one
// here breaks its callers. Parameter spelling is not uniform: DtsGnEmpre takes PSM_COD_EMPR and
// DtsPEmpresa takes CODEMPR, while the others with a parameter use the P_ prefix. DtsPWfNhtar
// reads the tasks in WF_TAREA, not the history in WF_NHTAR. MAXIMO in DtsPRmtRuvel is NULL when
// the company has no numbered payment; the query still returns one row.
const std::vector<TSqlProvider>& VNmRuvelProviders()
{
    // Providers whose statement the client sends run what they receive; these statements are
    // their defaults. The others run their own statement over the client's parameters.
    static const std::vector<TSqlProvider> providers = {
        {QStringLiteral("DtsPNmRuvel"), QStringLiteral("SELECT * FROM NM_RUVEL"), QStringLiteral("NM_RUVEL")},
        {QStringLiteral("DtsPNmEmple"),
         QStringLiteral("SELECT A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE FROM NM_CONTR A "
                        "INNER JOIN BI_EMPLE B ON A.COD_EMPL = B.COD_EMPL WHERE A.COD_EMPL = :P_COD_EMPL AND "
                        "A.NRO_CONT = :P_NRO_CONT AND A.COD_EMPR = :P_COD_EMPR"),
         QStringLiteral("NM_CONTR")},
        {QStringLiteral("DtsPNmSouvr"),
         QStringLiteral("SELECT MON_CRED, COD_EMPR FROM NM_SOUVR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = "
                        ":P_COD_EMPR AND RMT_SOUV = :P_RMT_SOUV"),
         QStringLiteral("NM_SOUVR")},
        {QStringLiteral("DtsPNmPauvr"),
         QStringLiteral("SELECT TAS_EMPR, COD_CONC FROM NM_PAUVR WHERE COD_EMPR = :P_COD_EMPR"),
         QStringLiteral("NM_PAUVR")},
        {QStringLiteral("DtsPNmContr"),
         QStringLiteral("SELECT COD_CCOS FROM NM_CONTR WHERE COD_EMPR = :P_COD_EMPR AND COD_EMPL = :P_COD_EMPL AND "
                        "NRO_CONT = :P_NRO_CONT"),
         QStringLiteral("NM_CONTR")},
        {QStringLiteral("DtsPRmtRuvel"),
         QStringLiteral("SELECT MAX(RMT_RUVE) MAXIMO       FROM NM_RUVEL WHERE COD_EMPR = :P_COD_EMPR"),
         QStringLiteral("NM_RUVEL")},
        {QStringLiteral("DtsGnEmpre"),
         QStringLiteral("SELECT COD_EMPR, INI_EMPR, NOM_EMPR, NIT_EMPR, BMP_REPO, PAI_EMPR FROM GN_EMPRE "
                        "WHERE COD_EMPR = :PSM_COD_EMPR"),
         QStringLiteral("GN_EMPRE")},
        {QStringLiteral("DtsPGnWebse"),
         QStringLiteral("SELECT COD_EMPR, WES_URLU, RUT_CONT FROM GN_WEBSE WHERE COD_EMPR = :P_COD_EMPR"),
         QStringLiteral("GN_WEBSE")},
        {QStringLiteral("DtsPWfNhtar"),
         QStringLiteral("SELECT CAS_CONT, COD_RESP, COD_FLUJ FROM WF_TAREA WHERE CAS_CONT = :P_CAS_CONT"),
         QStringLiteral("WF_TAREA")},
        // The mailbox password stays out of this answer: the mail sender reads it on its own.
        {QStringLiteral("DtsPGnUsuari"),
         QStringLiteral("SELECT COD_USUA, NOM_USUA, COD_EMPL, USU_WIND, TIP_USUA FROM GN_USUAR "
                        "WHERE UPPER(COD_USUA) = UPPER(:P_COD_USUA)"),
         QStringLiteral("GN_USUAR")},
        {QStringLiteral("DtsPGnInfno"),
         QStringLiteral("SELECT COD_EMPR, COD_PROG, TIP_MAIL, ASU_NTOM, CUE_RPOM, COR_EMPL FROM GN_INFNO "
                        "WHERE COD_EMPR = :P_COD_EMPR AND COD_PROG = :P_COD_PROG AND TIP_MAIL = :P_TIP_MAIL"),
         QStringLiteral("GN_INFNO")},
        {QStringLiteral("DtsPTemporal"), QString(), QString()},
        {QStringLiteral("DtsPEmpresa"),
         QStringLiteral(" SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR "),
         QStringLiteral("GN_EMPRE")},
    };
    return providers;
}

QString VNmRuvelProgramPaths()
{
    return QStringLiteral("SELECT RUT_PROG FROM GN_PROGR WHERE COD_PROG = :P_COD_PROG");
}

namespace {
// Every call makes a new server object bound to the given logon, with the same provider list and
// path statement.
std::shared_ptr<TAppServer> CreateVNmRuvelServer(const TLogonContext& logon)
{
    return std::make_shared<TSqlAppServer>(logon, VNmRuvelProviders(), VNmRuvelProgramPaths());
}
}  // namespace

void RegisterVNmRuvelServer()
{
    // Remembers the first call for the whole process, so that later calls return without
    // registering the factory again.
    static bool done = false;
    if (done) return;
    done = true;
    TAppServerRegistry::Register(QString::fromUtf16(kVNmRuvelServerGUID), QString::fromUtf16(kVNmRuvelServerName),
                                 &CreateVNmRuvelServer);
}
