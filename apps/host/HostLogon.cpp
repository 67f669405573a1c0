/*
 * Check runs the logon as a chain: user row, password of the Windows account named in that row,
 * company row. The first link that fails ends the call with its refusal text, and a std::exception
 * from the database side becomes such a text as well. The entered logon is rewritten in the last
 * lines only, so every earlier return leaves it as it came in.
 */
#include "apps/host/HostLogon.h"

#include "platform/appserver/TAppServer.h"
#include "platform/data/DBConsts.h"
#include "platform/data/TParam.h"
#include "platform/runtime/SysUtils.h"
#include "server/VNmRuvelServer.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

// The row of a provider's answer, or nullptr when it has none.
const std::vector<Variant>* FirstRow(const TDataPacket& packet)
{
    return packet.Rows.empty() ? nullptr : &packet.Rows.front();
}

// Ignores letter case in the column name. A missing column throws, so a caller never indexes a row
// with a bad position; Check reports it as a database error.
int Column(const TDataPacket& packet, const char* name)
{
    for (size_t i = 0; i < packet.Columns.size(); ++i)
        if (packet.Columns[i].Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
    throw EDatabaseError(DBConsts::FieldNotFound(QLatin1String(name)));
}

QString Text(const std::vector<Variant>& row, int column)
{
    const Variant& value = row[size_t(column)];
    return value.IsEmptyOrNull() ? QString() : value.AsString();
}

}  // namespace

QString HostLogon::WrongUserOrPassword()
{
    return QStringLiteral("Usuario o contraseña incorrectos.");
}

QString HostLogon::NoWindowsAccount()
{
    // The module's own words for a user without a Windows account.
    return QStringLiteral(
        "Usted no tiene asociado su usario de windows, por favor contactar al administrador del sistema.");
}

QString HostLogon::UnknownCompany(const QString& company)
{
    return QStringLiteral("La empresa \"%1\" no existe.").arg(company);
}

HostLogon::HostLogon() = default;

HostLogon::HostLogon(TLogonCheck check) : FCheck(std::move(check)) { }

QString HostLogon::Check(LogonData& logon) const
{
    const QString user = logon.user.trimmed();
    const QString company = logon.company.trimmed();
    // Ends here before a database is opened. An empty company is not tested here but at the number
    // conversion below.
    if (user.isEmpty()) return WrongUserOrPassword();
    try {
        TLogonContext context;
        // The embedded file unless a server is named, as the load passes it.
        context.Protocol = logon.server.isEmpty() ? QStringLiteral("SQLITE") : QStringLiteral("POSTGRESQL");
        context.Alias = logon.database;
        context.Server = logon.server;
        context.User = user;
        context.Password = logon.password;
        // Released before the module is loaded: the module opens its own.
        RegisterVNmRuvelServer();
        const std::shared_ptr<TAppServer> server = TAppServerRegistry::CreateServer(
            QString::fromUtf16(kVNmRuvelServerGUID), QString(), context);

        TParams userParams;
        userParams.CreateParam(ftString, QStringLiteral("P_COD_USUA")).SetAsString(user);
        // The packet needs a name of its own: row points into it and is read until the account has
        // been taken out.
        const TDataPacket users = server->GetRecords(QStringLiteral("DtsPGnUsuari"), QString(), userParams);
        const std::vector<Variant>* row = FirstRow(users);
        if (row == nullptr) return WrongUserOrPassword();
        const QString code = Trim(Text(*row, Column(users, "COD_USUA")));
        const QString account = Text(*row, Column(users, "USU_WIND"));
        if (account.trimmed().isEmpty()) return NoWindowsAccount();

        QString reason;
        // The password goes in exactly as typed, since blanks may belong to it; user and company
        // were trimmed.
        if (!FCheck.Check(account, logon.password, reason)) {
            std::fprintf(stderr, "velkor-host: %s\n", reason.toUtf8().constData());
            std::fflush(stderr);
            return WrongUserOrPassword();
        }

        int32_t number = 0;
        // The range test has to come before the int16_t cast: 65537 would be narrowed to 1 and
        // find company 1.
        if (!TryStrToInt(company, number) || number < INT16_MIN || number > INT16_MAX) return UnknownCompany(company);
        TParams companyParams;
        companyParams.CreateParam(ftSmallint, QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(int16_t(number));
        if (FirstRow(server->GetRecords(QStringLiteral("DtsGnEmpre"), QString(), companyParams)) == nullptr)
            return UnknownCompany(company);

        logon.user = code;
        logon.company = QString::number(number);
        return QString();
    } catch (const std::exception& e) {
        // One arg call with both texts fills them in a single pass, so a "%2" inside the database
        // name stays as it is.
        return QStringLiteral("No se pudo leer la base de datos %1:\n%2")
            .arg(logon.database, QString::fromUtf8(e.what()));
    }
}
