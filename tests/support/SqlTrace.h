#pragma once
// Reads the application server's statement trace (format in platform/appserver/TSqlTrace.h), so
// that a test can check the statements and values that reached the server.
//
//   ScopedSqlTrace trace(dir.filePath("trace.jsonl"));   // sets VNMRUVEL_SQL_TRACE
//   ... drive the code ...
//   std::vector<SqlTraceLine> lines = trace.Lines();
//   EXPECT_EQ(expectedSql, lines.back().Sql);

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <vector>

struct SqlTraceParam {
    QString Name;
    QString Type;  // "Smallint", "Integer", "Byte", "Largeint", "Float", "String", "DateTime", ...
    QJsonValue Value;  // number, text (date-times as "YYYY-MM-DD HH:MM:SS.zzz"), bool or null

    bool IsNull() const { return Value.isNull(); }
    QString Text() const { return Value.isString() ? Value.toString() : Value.toVariant().toString(); }
};

struct SqlTraceLine {
    QString Kind;  // "open", "execute", "apply" or "call"
    QString Provider;  // open, apply
    QString Method;  // execute, call
    QString Table;  // apply
    QString Update;  // apply: "insert", "modify", "delete"
    QString Sql;  // open, execute, apply
    std::vector<SqlTraceParam> Params;
    QJsonObject Args;  // call
    QByteArray Raw;  // the line as written

    QStringList ParamNames() const
    {
        QStringList names;
        for (const SqlTraceParam& p : Params) names << p.Name;
        return names;
    }
};

// Every line of the trace file, in order; none when the file does not exist.
inline std::vector<SqlTraceLine> ReadSqlTrace(const QString& path)
{
    std::vector<SqlTraceLine> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        if (raw.trimmed().isEmpty()) continue;
        const QJsonObject o = QJsonDocument::fromJson(raw).object();
        SqlTraceLine line;
        line.Raw = raw;
        line.Kind = o.value(QStringLiteral("kind")).toString();
        line.Provider = o.value(QStringLiteral("provider")).toString();
        line.Method = o.value(QStringLiteral("method")).toString();
        line.Table = o.value(QStringLiteral("table")).toString();
        line.Update = o.value(QStringLiteral("update")).toString();
        line.Sql = o.value(QStringLiteral("sql")).toString();
        line.Args = o.value(QStringLiteral("args")).toObject();
        for (const QJsonValue& v : o.value(QStringLiteral("params")).toArray()) {
            const QJsonObject p = v.toObject();
            line.Params.push_back({p.value(QStringLiteral("name")).toString(),
                                   p.value(QStringLiteral("type")).toString(), p.value(QStringLiteral("value"))});
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Sets VNMRUVEL_SQL_TRACE to `path` for its lifetime and restores the previous value.
class ScopedSqlTrace {
public:
    explicit ScopedSqlTrace(const QString& path)
        : FPath(path), FHad(qEnvironmentVariableIsSet("VNMRUVEL_SQL_TRACE")), FOld(qgetenv("VNMRUVEL_SQL_TRACE"))
    {
        qputenv("VNMRUVEL_SQL_TRACE", path.toLocal8Bit());
    }
    ~ScopedSqlTrace()
    {
        if (FHad) qputenv("VNMRUVEL_SQL_TRACE", FOld);
        else qunsetenv("VNMRUVEL_SQL_TRACE");
    }
    ScopedSqlTrace(const ScopedSqlTrace&) = delete;
    ScopedSqlTrace& operator=(const ScopedSqlTrace&) = delete;

    const QString& Path() const { return FPath; }
    std::vector<SqlTraceLine> Lines() const { return ReadSqlTrace(FPath); }
    QByteArray Contents() const
    {
        QFile f(FPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString FPath;
    bool FHad;
    QByteArray FOld;
};
