/*
 * Turns SQL statements and late-bound calls into compact JSON and appends them, one object per
 * line, to the file an environment variable names. Statement and Call each build an object and
 * pass it to Append, which reads the variable again and opens the file for that single entry, so
 * no handle stays open in between. Parameter values take their JSON form from the variant's own
 * type, while the "type" text comes from the field type recorded beside them.
 */
#include "platform/appserver/TSqlTrace.h"

#include "platform/appserver/TSqlSchema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtGlobal>

namespace {

QJsonValue JsonValue(const Variant& v)
{
    switch (v.VarType()) {
    case varEmpty:
    case varNull:
        return QJsonValue(QJsonValue::Null);
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
        return QJsonValue(qint64(v.AsInt64()));
    case varDouble:
        return QJsonValue(v.AsDouble());
    case varDate:
        return QJsonValue(SqlDateTimeText(v.AsDateTime()));
    case varBoolean:
        return QJsonValue(v.AsBoolean());
    case varString:
        return QJsonValue(v.AsString());
    case varBytes:
        return QJsonValue(QString::fromLatin1(v.AsBytes().toBase64()));
    case varArray:
        return QJsonValue(QStringLiteral("<array>"));
    }
    return QJsonValue(QJsonValue::Null);
}

}  // namespace

bool TSqlTrace::Enabled()
{
    return !qEnvironmentVariableIsEmpty("VNMRUVEL_SQL_TRACE");
}

void TSqlTrace::Statement(const QString& kind, const QJsonObject& extra, const QString& sql,
                          const std::vector<TTracedParam>& params)
{
    // Starts from a copy of the caller's keys; kind, sql and params are inserted afterwards and so
    // replace keys of the same name in extra.
    QJsonObject line = extra;
    line.insert(QStringLiteral("kind"), kind);
    line.insert(QStringLiteral("sql"), sql);
    QJsonArray list;
    for (const TTracedParam& p : params) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), p.Name);
        o.insert(QStringLiteral("type"), QString::fromLatin1(FieldTypeName(p.Type)));
        o.insert(QStringLiteral("value"), JsonValue(p.Value));
        list.append(o);
    }
    line.insert(QStringLiteral("params"), list);
    Append(line);
}

void TSqlTrace::Call(const QString& method, const QJsonObject& args)
{
    QJsonObject line;
    line.insert(QStringLiteral("kind"), QStringLiteral("call"));
    line.insert(QStringLiteral("method"), method);
    line.insert(QStringLiteral("args"), args);
    Append(line);
}

void TSqlTrace::Append(const QJsonObject& line)
{
    const QString path = qEnvironmentVariable("VNMRUVEL_SQL_TRACE");
    if (path.isEmpty()) return;
    QFile f(path);
    // A trace that cannot be written must not fail the statement; say so once.
    // The trace holds the values of the statements: readable by its owner only.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Shared by the whole process: after the first failure later ones are silent, even for
        // another path.
        static bool warned = false;
        if (!warned) qWarning("VNMRUVEL_SQL_TRACE: cannot write %s", qPrintable(path));
        warned = true;
        return;
    }
    // Compact output has no line breaks and JSON escapes those inside strings, so a multi-line SQL
    // text still takes one line.
    f.write(QJsonDocument(line).toJson(QJsonDocument::Compact));
    f.write("\n");
}
