/*
 * Keeps one list of server factories for the whole process: Register fills it, and CreateServer
 * passes the logon to the first matching entry's factory, so registration must come first.
 */
#include "platform/appserver/TAppServer.h"

#include "platform/appserver/AppServerConsts.h"

#include <vector>

namespace {

struct TRegistration {
    QString ClassId;
    QString ProgId;
    TAppServerRegistry::Factory Create;
};

std::vector<TRegistration>& Registrations()
{
    // Built on first use, so registrations run from other files' static initializers find it
    // ready.
    static std::vector<TRegistration> list;
    return list;
}

// Class identifiers compare without regard to letter case and surrounding braces.
QString NormalClassId(const QString& id)
{
    QString s = id.trimmed().toUpper();
    // "{ab-1}" becomes "AB-1"; a brace on one side only stays.
    if (s.startsWith(u'{') && s.endsWith(u'}')) s = s.mid(1, s.size() - 2);
    return s;
}

}  // namespace

void TAppServerRegistry::Register(const QString& classId, const QString& progId, Factory factory)
{
    for (TRegistration& r : Registrations()) {
        // A repeated class identifier replaces its entry in place, keeping identifiers unique;
        // names are not checked, so the earliest entry wins a lookup by name.
        if (NormalClassId(r.ClassId) == NormalClassId(classId)) {
            r.ProgId = progId;
            r.Create = factory;
            return;
        }
    }
    Registrations().push_back({classId, progId, factory});
}

std::shared_ptr<TAppServer> TAppServerRegistry::CreateServer(const QString& classId, const QString& progId,
                                                             const TLogonContext& logon)
{
    // A given but unknown class identifier raises the error without trying the name.
    const bool byClass = !classId.trimmed().isEmpty();
    for (const TRegistration& r : Registrations()) {
        if (byClass ? NormalClassId(r.ClassId) == NormalClassId(classId)
                    : r.ProgId.compare(progId.trimmed(), Qt::CaseInsensitive) == 0)
            return r.Create(logon);
    }
    throw EOSError(AppServerConsts::ServerNotRegistered(byClass ? classId : progId));
}
