#include "platform/appserver/TSqlAppServer.h"

#include "platform/appserver/AppServerConsts.h"
#include "platform/appserver/TSqlSchema.h"
#include "platform/appserver/TSqlTrace.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TStringList.h"

#include <QCache>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

// ---------------------------------------------------------------------------------------------
// Values

QVariant TypedNull(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftByte:
        return QVariant(QMetaType::fromType<int>());
    case ftLargeint:
        return QVariant(QMetaType::fromType<qlonglong>());
    case ftFloat:
    case ftCurrency:
        return QVariant(QMetaType::fromType<double>());
    case ftBoolean:
        return QVariant(QMetaType::fromType<bool>());
    case ftBlob:
    case ftGraphic:
        return QVariant(QMetaType::fromType<QByteArray>());
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

// The value to bind for a value of the given type (ftUnknown: the value's own type). `traced`
// receives the type and value as bound. A text given for a number that it does not spell is
// bound as the text: the database compares it (an empty text matches no number).
QVariant BindValue(TFieldType type, const Variant& value, TTracedParam& traced)
{
    if (value.IsArray()) throw EDatabaseError(AppServerConsts::ParameterHoldsArray(traced.Name));
    if (type == ftUnknown) type = FieldTypeOfVarType(value.VarType());
    traced.Type = type;
    if (value.IsEmptyOrNull()) {
        traced.Value = Variant::Null();
        return TypedNull(type);
    }
    auto asText = [&]() {
        traced.Type = ftString;
        traced.Value = value.AsString();
        return QVariant(value.AsString());
    };
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftByte:
    case ftLargeint: {
        int64_t n;
        if (value.VarType() == varString) {
            // Read by the declared type; a number outside it comes back as the number it is.
            Variant read;
            if (ReadFieldText(type, Trim(value.AsString()), read) == TTextRead::NotAValue) return asText();
            n = read.AsInt64();
        } else {
            n = value.AsInt64();
        }
        // A number that the declared type cannot hold goes as the number it is, never wrapped.
        int64_t min, max;
        IntegerFieldRange(type, min, max);
        if (n < min || n > max) traced.Type = type = ftLargeint;
        traced.Value = IntegerFieldValue(type, n);
        if (type == ftLargeint) return QVariant(qlonglong(n));
        return QVariant(int(traced.Value.AsInteger()));
    }
    case ftFloat:
    case ftCurrency: {
        double d;
        if (value.VarType() == varString) {
            Variant read;
            if (ReadFieldText(type, Trim(value.AsString()), read) != TTextRead::Ok) return asText();
            d = read.AsDouble();
        } else {
            d = value.AsDouble();
        }
        traced.Value = Variant(d);
        return QVariant(d);
    }
    case ftDateTime: {
        // The wall-clock text on both backends: no time zone of the client or the server enters.
        const TDateTime t = value.AsDateTime();
        traced.Value = Variant(t);
        return QVariant(SqlDateTimeText(t));
    }
    case ftBoolean:
        traced.Value = Variant(value.AsBoolean());
        return QVariant(value.AsBoolean());
    case ftBlob:
    case ftGraphic:
        traced.Value = Variant(value.AsBytes());
        return QVariant(value.AsBytes());
    default: {
        const QString s = value.AsString();
        traced.Value = Variant(s);
        return QVariant(s);
    }
    }
}

// The database's own text. PostgreSQL's comes as "ERROR:  text\nDETAIL:  ...\n(SQLSTATE)": the
// text and its detail are kept, on one line.
QString DatabaseText(const QSqlError& e)
{
    QString s = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (!s.startsWith(QLatin1String("ERROR:"))) return s;
    s.remove(0, 6);
    const QString code = QStringLiteral("(%1)").arg(e.nativeErrorCode());
    if (!e.nativeErrorCode().isEmpty() && s.endsWith(code)) s.chop(code.size());
    // The position context ("LINE 1: ..." and its caret) quotes the driver's own PREPARE.
    QStringList lines = s.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(QLatin1String("LINE "))) {
            lines.remove(i, qMin<qsizetype>(2, lines.size() - i));
            --i;
        }
    return lines.join(u' ').simplified();
}

bool IsUniqueViolation(const QSqlError& e)
{
    // SQLite's extended codes for a unique index and a primary key; PostgreSQL's SQLSTATE.
    static const QStringList codes = {QStringLiteral("1555"), QStringLiteral("2067"), QStringLiteral("23505")};
    return codes.contains(e.nativeErrorCode())
        || e.databaseText().startsWith(QLatin1String("UNIQUE constraint failed"));
}

// The client's parameter of a marker: the same spelling first, then without regard to case.
const TParam* FindParamFast(const TParams& params, const QString& name)
{
    // An exact match needs no case folding. The result can be null when the client sent no such
    // parameter, and callers test for that.
    for (const TParam& p : params)
        if (p.Name == name) return &p;
    return params.FindParam(name);
}

// ---------------------------------------------------------------------------------------------
// Columns of an answer

enum class TConv { Smallint, Integer, Largeint, Float, Text, FixedText, DateTime, Bytes, Boolean, ByValue };

// The outcome of resolving one column. Desc is what the client gets, and Conv tells Read how to
// convert the driver's values. ByValue means that no catalog column was found, so the type is
// settled after the rows are read.
struct TColumnPlan {
    TColumnDesc Desc;
    TConv Conv = TConv::ByValue;
    QMetaType DriverType;  // the driver's idea, for a computed column that holds only nulls
};

TConv ConvOf(TFieldType t)
{
    switch (t) {
    case ftSmallint:
        return TConv::Smallint;
    case ftInteger:
    case ftByte:
        return TConv::Integer;
    case ftLargeint:
        return TConv::Largeint;
    case ftFloat:
    case ftCurrency:
        return TConv::Float;
    case ftDateTime:
        return TConv::DateTime;
    case ftBlob:
    case ftGraphic:
        return TConv::Bytes;
    case ftBoolean:
        return TConv::Boolean;
    case ftString:
    case ftFixedChar:
    case ftMemo:
        return TConv::Text;
    default:
        return TConv::ByValue;
    }
}

// What the driver says of one column of an answer: its declared type, and the table column it
// comes from (empty for a computed column).
struct TDriverColumn {
    TFieldType Type = ftUnknown;
    int Size = 0;
    QString Table;
    QString Column;
};

// PostgreSQL's type identifiers (pg_type.oid) of the types the schemas use.
TFieldType FieldTypeOfPgType(Oid type, int modifier, int& size)
{
    size = 0;
    switch (type) {
    case 21:
        return ftSmallint;  // int2
    case 23:
        return ftInteger;  // int4
    case 20:
        return ftLargeint;  // int8
    case 700:
    case 701:
    case 1700:
        return ftFloat;  // float4, float8, numeric
    case 1042:  // bpchar: CHAR(n)
        size = modifier > 4 ? modifier - 4 : 0;
        return ftFixedChar;
    case 1043:  // varchar
        size = modifier > 4 ? modifier - 4 : 0;
        return ftString;
    case 25:
        return ftMemo;  // text
    case 1082:
    case 1114:
    case 1184:
        return ftDateTime;  // date, timestamp, timestamptz
    case 17:
        return ftBlob;  // bytea
    case 16:
        return ftBoolean;  // bool
    default:
        return ftUnknown;
    }
}

// A value of a computed column, as the driver gives it.
Variant NaturalValue(const QVariant& v)
{
    if (v.isNull()) return Variant::Null();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Variant(int64_t(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(v.toDouble());
    case QMetaType::Bool:
        return Variant(v.toBool());
    case QMetaType::QByteArray:
        return Variant(v.toByteArray());
    case QMetaType::QDateTime:
        return Variant(TDateTime::FromQDateTime(v.toDateTime()));
    case QMetaType::QDate:
        return Variant(TDateTime::FromQDateTime(QDateTime(v.toDate(), QTime(0, 0))));
    default:
        return Variant(v.toString());
    }
}

// Gives a computed column that the driver cannot type the type of its values: whole numbers
// that fit 32 bits are Integer, larger ones Largeint, any fraction makes the column Float;
// texts are String of the longest.
void TypeByValues(TColumnPlan& plan, size_t column, std::vector<std::vector<Variant>>& rows)
{
    bool anyInt = false, anyDouble = false, anyText = false, anyBytes = false, anyDate = false, anyBool = false;
    bool fits32 = true;
    int longest = 1;
    for (const auto& row : rows) {
        const Variant& v = row[column];
        switch (v.VarType()) {
        case varInt64: {
            anyInt = true;
            const int64_t n = v.AsInt64();
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) fits32 = false;
            break;
        }
        case varDouble:
            anyDouble = true;
            break;
        case varString:
            anyText = true;
            longest = qMax(longest, int(v.AsString().size()));
            break;
        case varBytes:
            anyBytes = true;
            break;
        case varDate:
            anyDate = true;
            break;
        case varBoolean:
            anyBool = true;
            break;
        default:
            break;
        }
    }
    TFieldType type;
    if (anyText) type = ftString;
    else if (anyBytes) type = ftBlob;
    else if (anyDouble) type = ftFloat;
    else if (anyInt) type = fits32 ? ftInteger : ftLargeint;
    else if (anyDate) type = ftDateTime;
    else if (anyBool) type = ftBoolean;
    else {
        switch (plan.DriverType.id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            type = ftInteger;
            break;
        case QMetaType::Double:
            type = ftFloat;
            break;
        case QMetaType::QByteArray:
            type = ftBlob;
            break;
        default:
            type = ftString;
            break;
        }
    }
    plan.Desc.DataType = type;
    plan.Desc.Size = type == ftString ? longest : 0;
    for (auto& row : rows) {
        Variant& v = row[column];
        if (v.IsNull()) continue;
        switch (type) {
        case ftString:
            if (v.VarType() != varString) v = Variant(v.AsString());
            break;
        case ftFloat:
            v = Variant(v.AsDouble());
            break;
        case ftInteger:
            v = Variant(int32_t(v.AsInt64()));
            break;
        default:
            break;
        }
    }
}

Variant DateTimeValue(const QVariant& v, const QString& column)
{
    if (v.typeId() == QMetaType::QString) {
        TDateTime t;
        const QString s = v.toString();
        if (!ParseSqlDateTime(s, t)) throw EDatabaseError(AppServerConsts::InvalidDateTimeInColumn(s, column));
        return Variant(t);
    }
    if (v.typeId() == QMetaType::QDate) return Variant(TDateTime::FromQDateTime(QDateTime(v.toDate(), QTime(0, 0))));
    return Variant(TDateTime::FromQDateTime(v.toDateTime()));
}

// CHAR(n) on PostgreSQL comes padded with blanks, which the server itself holds insignificant.
QString WithoutPadding(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    s.truncate(n);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Connection

bool IsThisMachine(const QString& host)
{
    return host.isEmpty() || host.startsWith(u'/') || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

// A value of libpq's connection text, quoted.
QString PgOptionValue(const QString& value)
{
    QString v = value;
    v.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + v + u'\'';
}

// The root certificate that libpq's settings name, if any.
QString PgRootCertificate()
{
    const QString named = qEnvironmentVariable("PGSSLROOTCERT");
    if (!named.isEmpty()) return named;
    const QString home = QDir::homePath() + QStringLiteral("/.postgresql/root.crt");
    return QFileInfo::exists(home) ? home : QString();
}

// libpq's text of a failed connection, on one line and without its address prefix.
QString PgConnectText(const QSqlError& e)
{
    static const QRegularExpression prefix(
        QStringLiteral("connection to server at \"[^\"]*\"(?: \\([^)]*\\))?, port \\d+ failed: "));
    QString s = DatabaseText(e);
    s.remove(prefix);
    s.remove(QStringLiteral("FATAL: "));
    return s.simplified();
}

}  // namespace

// -------------------------------------------------------------------------------------------------

class TSqlAppServer::Private {
public:
    struct TStatement {
        QSqlQuery Query;
        QStringList Names;  // each marker name once, in order of first appearance
        std::vector<int> Slot;  // for each marker, its index in Names
        std::vector<QString> ServerType;  // PostgreSQL: the type the server takes at each marker name
        bool Described = false;
        QString DescribedFor;  // the main table the flags below were worked out for
        std::vector<TColumnPlan> Plans;
    };

    // What the driver says of one table: its name as stored, its columns and its primary key.
    struct TTable {
        QString Stored;
        QSqlRecord Record;
        QSqlIndex Primary;
    };

    // One value to bind: the type to bind it as, the value, or why there is none.
    struct TBindInput {
        TFieldType Type = ftUnknown;
        const Variant* Value = nullptr;
        QString Missing;  // raised before the statement is traced
    };

    QString ConnName;
    QSqlDatabase Db;
    TSqlDialect Dialect = TSqlDialect::SQLite;
    QHash<QString, TSqlProvider> Providers;  // by upper-case name
    std::vector<TSqlProvider> ProviderList;
    QString ProgramPaths;
    QCache<QString, TStatement> Statements {128};
    QHash<QString, TTable> Tables;  // by upper-case name
    QHash<quint64, std::pair<QString, QString>> PgOrigins;  // table oid and column -> names
    bool InUnit = false;  // a unit of work is open on Db

    const TSqlProvider& Provider(const QString& name) const
    {
        // The exact name first: it is what every client sends, and needs no new text.
        for (const TSqlProvider& p : ProviderList)
            if (p.Name == name) return p;
        auto it = Providers.constFind(name.trimmed().toUpper());
        if (it == Providers.constEnd()) throw EDatabaseError(AppServerConsts::ProviderNotFound(name));
        return it.value();
    }

    // The table as the driver knows it; nullptr when the database has no such table.
    const TTable* Table(const QString& name)
    {
        const QString key = name.trimmed().toUpper();
        auto it = Tables.constFind(key);
        if (it != Tables.constEnd()) return &it.value();
        QString stored;
        for (const QString& t : Db.tables())
            if (t.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                stored = t;
                break;
            }
        if (stored.isEmpty()) return nullptr;
        TTable t;
        t.Stored = stored;
        t.Record = Db.record(stored);
        t.Primary = Db.primaryIndex(stored);
        return &Tables.insert(key, t).value();
    }

    // The prepared statement of a text, from the cache or prepared now. Valid until the next call.
    TStatement* Statement(const QString& text)
    {
        if (TStatement* s = Statements.object(text)) return s;
        auto s = std::make_unique<TStatement>();
        const std::vector<TSqlMarker> markers = ScanMarkers(text);
        QString positional, numbered;  // with "?", and with "$1", "$2", ... as QPSQL hands it on
        positional.reserve(text.size());
        qsizetype from = 0;
        int serial = 0;
        for (const TSqlMarker& m : markers) {
            positional += QStringView(text).mid(from, m.Start - from);
            positional += u'?';
            numbered += QStringView(text).mid(from, m.Start - from);
            numbered += u'$' + QString::number(++serial);
            from = m.Start + m.Length;
            qsizetype k = -1;
            for (qsizetype j = 0; j < s->Names.size(); ++j)
                if (s->Names.at(j).compare(m.Name, Qt::CaseInsensitive) == 0) {
                    k = j;
                    break;
                }
            if (k < 0) {
                k = s->Names.size();
                s->Names << m.Name;
            }
            s->Slot.push_back(int(k));
        }
        positional += QStringView(text).mid(from);
        numbered += QStringView(text).mid(from);
        s->ServerType.assign(size_t(s->Names.size()), QString());
        s->Query = QSqlQuery(Db);
        // On PostgreSQL a forward-only answer would keep the connection from the catalog questions
        // that type its columns: its first answer comes whole (Read turns forward-only after it).
        s->Query.setForwardOnly(Dialect == TSqlDialect::SQLite);
        if (!s->Query.prepare(positional)) throw EDatabaseError(DatabaseText(s->Query.lastError()));
        if (Dialect == TSqlDialect::PostgreSQL && !markers.empty()) LearnParameterTypes(*s, numbered);
        TStatement* raw = s.get();
        Statements.insert(text, s.release());
        return raw;
    }

    // The types that PostgreSQL gave the statement's parameters when the driver prepared it, read
    // from the session's prepared statements (the driver numbers the markers $1, $2, ... in order).
    void LearnParameterTypes(TStatement& s, const QString& numbered)
    {
        QSqlQuery q(Db);
        q.prepare(QStringLiteral("SELECT parameter_types::text[] FROM pg_catalog.pg_prepared_statements WHERE "
                                 "statement = 'PREPARE ' || name || ' AS ' || ? ORDER BY prepare_time DESC LIMIT 1"));
        q.addBindValue(numbered);
        if (!q.exec() || !q.next()) return;
        // "{integer,\"character varying\",...}"
        QString list = q.value(0).toString();
        list = list.mid(1, list.size() - 2);
        const QStringList types = list.split(u',');
        for (size_t i = 0; i < s.Slot.size() && i < size_t(types.size()); ++i)
            s.ServerType[size_t(s.Slot[i])] = types.at(qsizetype(i));
    }

    // What SQLite does with a value that the server's type cannot take: it compares it and finds
    // nothing. PostgreSQL would refuse the statement; a null, which equals nothing, goes instead:
    // a text that spells no number where a number goes, a whole number beyond the server's range.
    static void KeepOutOfRange(const QString& serverType, QVariant& value)
    {
        if (serverType.isEmpty() || value.isNull()) return;
        static const QStringList numeric = {QStringLiteral("smallint"),
                                            QStringLiteral("integer"),
                                            QStringLiteral("bigint"),
                                            QStringLiteral("real"),
                                            QStringLiteral("\"double precision\""),
                                            QStringLiteral("numeric")};
        if (!numeric.contains(serverType)) return;
        if (value.typeId() == QMetaType::QString) {
            Variant number;
            if (ReadFieldText(ftFloat, Trim(value.toString()), number) != TTextRead::Ok) value = TypedNull(ftFloat);
            return;
        }
        if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::LongLong) return;
        const qlonglong n = value.toLongLong();
        const bool fits = serverType == QLatin1String("smallint") ? n >= INT16_MIN && n <= INT16_MAX
            : serverType == QLatin1String("integer")              ? n >= INT32_MIN && n <= INT32_MAX
                                                                  : true;
        if (!fits) value = TypedNull(ftLargeint);
    }

    // Binds `inputs` (one per marker name), traces the statement as it reaches the server and
    // runs it. A statement that cannot be prepared is traced too. `check` runs after the trace.
    TStatement& Perform(const QString& kind, const QJsonObject& extra, const QString& sql,
                        const std::function<TBindInput(const QString& name, qsizetype k)>& input,
                        const std::function<void(const TStatement&)>& check = {})
    {
        TStatement* s = nullptr;
        try {
            s = Statement(sql);
        } catch (const EDatabaseError&) {
            if (TSqlTrace::Enabled()) {
                QStringList names;
                for (const QString& name : ParseMarkers(sql))
                    if (!names.contains(name, Qt::CaseInsensitive)) names << name;
                std::vector<TTracedParam> traced(size_t(names.size()));
                for (qsizetype k = 0; k < names.size(); ++k) {
                    TTracedParam& t = traced[size_t(k)];
                    t.Name = names.at(k);
                    t.Value = Variant::Null();
                    const TBindInput in = input(t.Name, k);
                    if (in.Value && in.Missing.isEmpty()) {
                        try {
                            BindValue(in.Type, *in.Value, t);
                        } catch (const Exception&) {
                        }
                    }
                }
                TSqlTrace::Statement(kind, extra, sql, traced);
            }
            throw;
        }
        std::vector<QVariant> values;
        std::vector<TTracedParam> traced(size_t(s->Names.size()));
        values.reserve(traced.size());
        for (qsizetype k = 0; k < s->Names.size(); ++k) {
            TTracedParam& t = traced[size_t(k)];
            t.Name = s->Names.at(k);
            const TBindInput in = input(t.Name, k);
            if (!in.Missing.isEmpty()) throw EDatabaseError(in.Missing);
            if (!in.Value) {
                t.Value = Variant::Null();
                values.emplace_back();
                continue;
            }
            try {
                values.push_back(BindValue(in.Type, *in.Value, t));
            } catch (const EDatabaseError&) {
                throw;
            } catch (const Exception& e) {
                throw EDatabaseError(AppServerConsts::ParameterError(t.Name, e.Message()));
            }
            KeepOutOfRange(s->ServerType[size_t(k)], values.back());
        }
        if (TSqlTrace::Enabled()) TSqlTrace::Statement(kind, extra, sql, traced);
        if (check) check(*s);
        Run(*s, values);
        return *s;
    }

    // Binds one value per marker name (values[k] for Names[k]) at each of its places and runs it.
    void Run(TStatement& s, const std::vector<QVariant>& values)
    {
        // Needs a value for each entry of Names. With Slot 0, 1, 0 the values a, b are bound as a,
        // b, a. After success the query stays active, and the caller must finish it.
        for (size_t i = 0; i < s.Slot.size(); ++i) s.Query.bindValue(int(i), values[size_t(s.Slot[i])]);
        if (!s.Query.exec()) {
            // The error is copied first because finish clears it. Finishing then leaves the cached
            // query ready for the next call.
            const QSqlError e = s.Query.lastError();
            s.Query.finish();
            if (IsUniqueViolation(e)) throw EUniqueViolation(DatabaseText(e));
            throw EDatabaseError(DatabaseText(e));
        }
    }

    // The driver's account of each column of the answer that `q` has just produced.
    std::vector<TDriverColumn> Describe(QSqlQuery& q)
    {
        const QSqlRecord rec = q.record();
        std::vector<TDriverColumn> out(size_t(rec.count()));
        const QVariant handle = q.result()->handle();
        if (Dialect == TSqlDialect::SQLite) {
            sqlite3_stmt* stmt = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0
                ? *static_cast<sqlite3_stmt* const*>(handle.data())
                : nullptr;
            for (int i = 0; stmt && i < rec.count(); ++i) {
                TDriverColumn& c = out[size_t(i)];
                if (const char* decl = sqlite3_column_decltype(stmt, i)) {
                    c.Type = FieldTypeOfSqlType(QString::fromUtf8(decl), false, c.Size);
                    if (c.Type == ftUnknown) c.Size = 0;
                }
                const char* table = sqlite3_column_table_name(stmt, i);
                const char* column = sqlite3_column_origin_name(stmt, i);
                if (table && column) {
                    c.Table = QString::fromUtf8(table);
                    c.Column = QString::fromUtf8(column);
                }
            }
            return out;
        }
        PGresult* result = handle.isValid()
                && (qstrcmp(handle.typeName(), "PGresult*") == 0 || qstrcmp(handle.typeName(), "pg_result*") == 0)
            ? *static_cast<PGresult* const*>(handle.data())
            : nullptr;
        for (int i = 0; result && i < rec.count(); ++i) {
            TDriverColumn& c = out[size_t(i)];
            c.Type = FieldTypeOfPgType(PQftype(result, i), PQfmod(result, i), c.Size);
            const Oid table = PQftable(result, i);
            const int column = PQftablecol(result, i);
            if (table == InvalidOid || column <= 0) continue;
            const quint64 key = (quint64(table) << 16) | quint64(column);
            auto it = PgOrigins.constFind(key);
            if (it == PgOrigins.constEnd()) {
                QSqlQuery names(Db);
                names.prepare(QStringLiteral("SELECT c.relname, a.attname FROM pg_catalog.pg_class c JOIN "
                                             "pg_catalog.pg_attribute a ON a.attrelid = c.oid WHERE c.oid = ? AND "
                                             "a.attnum = ?"));
                names.addBindValue(qlonglong(table));
                names.addBindValue(column);
                std::pair<QString, QString> origin;
                if (names.exec() && names.next()) origin = {names.value(0).toString(), names.value(1).toString()};
                it = PgOrigins.insert(key, origin);
            }
            c.Table = it.value().first;
            c.Column = it.value().second;
        }
        return out;
    }

    // PostgreSQL folds the names it was not given in quotes to lower case, where the standard
    // (and the other backend's answers) fold them to upper case.
    QString ColumnName(const QString& name) const
    {
        if (Dialect == TSqlDialect::PostgreSQL && name == name.toLower()) return name.toUpper();
        return name;
    }

    std::vector<TColumnPlan> Plan(QSqlQuery& q, const QString& mainTable)
    {
        const QSqlRecord rec = q.record();
        const std::vector<TDriverColumn> driver = Describe(q);
        const TTable* main = mainTable.isEmpty() ? nullptr : Table(mainTable);
        std::vector<TColumnPlan> plans;
        plans.reserve(size_t(rec.count()));
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField field = rec.field(i);
            const TDriverColumn& c = driver[size_t(i)];
            TColumnPlan p;
            p.Desc.Name = ColumnName(field.name());
            p.DriverType = field.metaType();
            if (c.Type != ftUnknown) {
                p.Desc.DataType = c.Type;
                p.Desc.Size = c.Size;
                p.Conv = ConvOf(c.Type);
                if (c.Type == ftFixedChar && Dialect == TSqlDialect::PostgreSQL) p.Conv = TConv::FixedText;
            }
            // Key and required only for a column of the provider's main table.
            if (main && !c.Table.isEmpty() && c.Table.compare(main->Stored, Qt::CaseInsensitive) == 0) {
                const int at = main->Record.indexOf(c.Column);
                if (at >= 0) p.Desc.Required = main->Record.field(at).requiredStatus() == QSqlField::Required;
                p.Desc.InKey = main->Primary.contains(c.Column);
            }
            plans.push_back(p);
        }
        return plans;
    }

    TDataPacket Read(TStatement& s, const QString& mainTable)
    {
        TDataPacket packet;
        QSqlQuery& q = s.Query;
        if (!q.isSelect()) {
            q.finish();
            return packet;
        }
        if (!s.Described || s.DescribedFor != mainTable) {
            s.Plans = Plan(q, mainTable);
            s.DescribedFor = mainTable;
            s.Described = true;
        }
        const size_t n = s.Plans.size();
        std::vector<TConv> conv(n);
        for (size_t i = 0; i < n; ++i) conv[i] = s.Plans[i].Conv;
        while (q.next()) {
            std::vector<Variant> row;
            row.reserve(n);
            for (size_t i = 0; i < n; ++i) {
                const QVariant v = q.value(int(i));
                if (v.isNull()) {
                    row.push_back(Variant::Null());
                    continue;
                }
                switch (conv[i]) {
                case TConv::Smallint:
                    row.emplace_back(int16_t(v.toInt()));
                    break;
                case TConv::Integer:
                    row.emplace_back(int32_t(v.toLongLong()));
                    break;
                case TConv::Largeint:
                    row.emplace_back(int64_t(v.toLongLong()));
                    break;
                case TConv::Float:
                    row.emplace_back(v.toDouble());
                    break;
                case TConv::Text:
                    row.emplace_back(v.toString());
                    break;
                case TConv::FixedText:
                    row.emplace_back(WithoutPadding(v.toString()));
                    break;
                case TConv::Bytes:
                    row.emplace_back(v.toByteArray());
                    break;
                case TConv::Boolean:
                    row.emplace_back(v.toBool());
                    break;
                case TConv::DateTime:
                    row.push_back(DateTimeValue(v, s.Plans[i].Desc.Name));
                    break;
                case TConv::ByValue:
                    row.push_back(NaturalValue(v));
                    break;
                }
            }
            packet.Rows.push_back(std::move(row));
        }
        const QSqlError e = q.lastError();
        q.finish();
        // Described: from now on the answers may come row by row.
        if (Dialect == TSqlDialect::PostgreSQL) q.setForwardOnly(true);
        if (e.isValid()) throw EDatabaseError(DatabaseText(e));
        packet.Columns.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if (conv[i] == TConv::ByValue) {
                TColumnPlan p = s.Plans[i];
                TypeByValues(p, i, packet.Rows);
                packet.Columns.push_back(p.Desc);
            } else {
                packet.Columns.push_back(s.Plans[i].Desc);
            }
        }
        return packet;
    }

    // SQLite's plain BEGIN takes the write lock only at the first write; a unit that reads first
    // then meets another writer fails at once with "database is locked" instead of waiting its
    // busy time-out. BEGIN IMMEDIATE takes the lock up front, where the wait applies.
    void Begin()
    {
        if (Dialect == TSqlDialect::SQLite) {
            QSqlQuery begin(Db);
            if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) throw EDatabaseError(DatabaseText(begin.lastError()));
            return;
        }
        if (!Db.transaction()) throw EDatabaseError(DatabaseText(Db.lastError()));
    }

    void OpenSqlite(const TLogonContext& logon)
    {
        if (logon.Alias.trimmed().isEmpty()) throw EDatabaseError(AppServerConsts::NoDatabaseFile());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ConnName);
        // mode=rw: an absent database is an error, never a new empty file.
        QUrl url = QUrl::fromLocalFile(QFileInfo(logon.Alias).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        // Another clerk's unit of work holds the file's write lock for its length: wait for it
        // rather than fail with "database is locked" when the machine is busy (Qt's default is 5 s).
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open()) {
            const QString text = DatabaseText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(ConnName);
            throw EDatabaseError(AppServerConsts::CannotOpenDatabase(logon.Alias, text));
        }
        Db = db;
        Dialect = TSqlDialect::SQLite;
    }

    void OpenPostgres(const TLogonContext& logon)
    {
        const QString database = logon.Alias.trimmed();
        if (database.isEmpty()) throw EDatabaseError(AppServerConsts::NoDatabaseName());
        QString host = logon.Server.trimmed();
        int port = -1;
        static const QRegularExpression withPort(QStringLiteral("^(\\[[^\\]]+\\]|[^:]*):(\\d{1,5})$"));
        const QRegularExpressionMatch m = withPort.match(host);
        if (m.hasMatch()) {
            host = m.captured(1);
            port = m.captured(2).toInt();
            if (port < 1 || port > 65535) throw EDatabaseError(AppServerConsts::InvalidServerPort(logon.Server));
        }
        if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
        const QString where = logon.Server.trimmed().isEmpty() ? AppServerConsts::ThisMachine()
                                                               : logon.Server.trimmed();

        QStringList options = {QStringLiteral("connect_timeout=10"), QStringLiteral("application_name=VNmRuvel")};
        const QString root = PgRootCertificate();
        if (!root.isEmpty())
            options << QStringLiteral("sslmode=verify-full") << QStringLiteral("sslrootcert=") + PgOptionValue(root);
        else options << (IsThisMachine(host) ? QStringLiteral("sslmode=prefer") : QStringLiteral("sslmode=require"));

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), ConnName);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(ConnName);
            throw EDatabaseError(AppServerConsts::PostgresDriverMissing());
        }
        db.setHostName(host);
        if (port > 0) db.setPort(port);
        db.setDatabaseName(database);
        db.setUserName(logon.User);
        db.setPassword(logon.Password);
        db.setConnectOptions(options.join(u';'));
        const bool opened = db.open();
        // The password stays with libpq's connection only.
        db.setPassword(QString());
        if (!opened) {
            const QString text = PgConnectText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(ConnName);
            throw EDatabaseError(AppServerConsts::CannotConnect(database, where, text));
        }
        Db = db;
        Dialect = TSqlDialect::PostgreSQL;
    }
};

// -------------------------------------------------------------------------------------------------

TSqlAppServer::TSqlAppServer(const TLogonContext& logon, std::vector<TSqlProvider> providers,
                             const QString& programPaths)
    : d(std::make_unique<Private>())
{
    for (const TSqlProvider& p : providers) d->Providers.insert(p.Name.toUpper(), p);
    d->ProviderList = std::move(providers);
    d->ProgramPaths = programPaths;

    static int counter = 0;
    d->ConnName = QStringLiteral("vnm_appserver_%1").arg(++counter);
    const QString protocol = logon.Protocol.trimmed();
    if (protocol.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0) d->OpenSqlite(logon);
    else if (protocol.compare(QLatin1String("POSTGRESQL"), Qt::CaseInsensitive) == 0) d->OpenPostgres(logon);
    else throw EDatabaseError(AppServerConsts::ProtocolNotSupported(logon.Protocol));
}

TSqlAppServer::~TSqlAppServer()
{
    d->Statements.clear();
    if (d->InUnit) d->Db.rollback();  // an unfinished unit of work stores nothing
    d->Db.close();
    d->Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->ConnName);
}

QString TSqlAppServer::ConnectionName() const
{
    return d->ConnName;
}

void TSqlAppServer::StartTransaction()
{
    if (d->InUnit) throw EDatabaseError(AppServerConsts::TransactionActive());
    d->Begin();
    d->InUnit = true;
}

void TSqlAppServer::Commit()
{
    if (!d->InUnit) throw EDatabaseError(AppServerConsts::NoTransaction());
    d->InUnit = false;
    if (!d->Db.commit()) {
        const QString text = DatabaseText(d->Db.lastError());
        d->Db.rollback();
        throw EDatabaseError(text);
    }
}

void TSqlAppServer::Rollback()
{
    if (!d->InUnit) return;
    d->InUnit = false;
    if (!d->Db.rollback()) throw EDatabaseError(DatabaseText(d->Db.lastError()));
}

bool TSqlAppServer::InTransaction() const
{
    return d->InUnit;
}

TDataPacket TSqlAppServer::GetRecords(const QString& providerName, const QString& commandText, const TParams& params)
{
    const TSqlProvider& provider = d->Provider(providerName);
    const QString sql = commandText.trimmed().isEmpty() ? provider.Statement : commandText;
    if (sql.trimmed().isEmpty()) throw EDatabaseError(AppServerConsts::NoStatement(provider.Name));
    // The trace's details only when there is a trace: a record's calculation opens three datasets.
    const QJsonObject traced = TSqlTrace::Enabled() ? QJsonObject {{QStringLiteral("provider"), provider.Name}}
                                                    : QJsonObject();
    Private::TStatement& s = d->Perform(QStringLiteral("open"), traced, sql, [&](const QString& name, qsizetype) {
        Private::TBindInput in;
        const TParam* p = FindParamFast(params, name);
        if (!p || p->Value.IsEmpty()) {
            in.Missing = AppServerConsts::NoParameterValue(name);
        } else {
            in.Type = p->DataType;
            in.Value = &p->Value;
        }
        return in;
    });
    return d->Read(s, provider.MainTable);
}

void TSqlAppServer::ApplyUpdate(const QString& providerName, const TUpdateRequest& update)
{
    const TSqlProvider& provider = d->Provider(providerName);
    if (provider.MainTable.isEmpty()) throw EDatabaseError(AppServerConsts::ProviderStoresNothing(provider.Name));
    if (!update.TableName.trimmed().isEmpty()
        && update.TableName.trimmed().compare(provider.MainTable, Qt::CaseInsensitive) != 0)
        throw EDatabaseError(
            AppServerConsts::ProviderStoresOtherTable(provider.Name, provider.MainTable, update.TableName));
    const Private::TTable* table = d->Table(provider.MainTable);
    if (!table) throw EDatabaseError(AppServerConsts::TableNotFound(provider.MainTable));

    // Only the table's own columns, in the driver's spelling; the driver escapes them.
    struct TPart {
        QSqlField Field;
        const TUpdateValue* Value;
    };
    std::vector<TPart> parts;
    for (const TUpdateValue& f : update.Fields) {
        int at = table->Record.indexOf(f.Name);
        if (at < 0)
            for (int i = 0; i < table->Record.count() && at < 0; ++i)
                if (table->Record.fieldName(i).compare(f.Name, Qt::CaseInsensitive) == 0) at = i;
        if (at < 0) throw EDatabaseError(AppServerConsts::FieldNotInTable(f.Name, provider.MainTable));
        parts.push_back({table->Record.field(at), &f});
    }

    struct TBind {
        QString Name;  // as traced
        TFieldType Type;
        const Variant* Value;
    };
    std::vector<TBind> binds;  // in the order of the statement's placeholders
    const QSqlDriver* driver = d->Db.driver();
    auto keyCondition = [&]() {
        if (table->Primary.isEmpty()) throw EDatabaseError(AppServerConsts::NoKeyColumns(provider.MainTable));
        QSqlRecord where;
        for (int k = 0; k < table->Primary.count(); ++k) {
            const QString key = table->Primary.fieldName(k);
            const TPart* found = nullptr;
            for (const TPart& p : parts)
                if (p.Field.name() == key) {
                    found = &p;
                    break;
                }
            if (!found || found->Value->OldValue.IsEmpty())
                throw EDatabaseError(AppServerConsts::KeyWithoutOldValue(key.toUpper()));
            QSqlField f = found->Field;
            f.setValue(0);  // not null: the driver writes "= ?" for it
            where.append(f);
            binds.push_back({QStringLiteral("OLD_") + found->Value->Name.toUpper(), found->Value->DataType,
                             &found->Value->OldValue});
        }
        return driver->sqlStatement(QSqlDriver::WhereStatement, table->Stored, where, true);
    };

    QString sql;
    QString kind;
    switch (update.Kind) {
    case TUpdateKind::Insert: {
        kind = QStringLiteral("insert");
        QSqlRecord rec;
        for (const TPart& p : parts) {
            if (p.Value->NewValue.IsEmpty()) continue;
            rec.append(p.Field);
            binds.push_back({p.Value->Name.toUpper(), p.Value->DataType, &p.Value->NewValue});
        }
        if (rec.isEmpty()) throw EDatabaseError(AppServerConsts::NothingToInsert(provider.MainTable));
        sql = driver->sqlStatement(QSqlDriver::InsertStatement, table->Stored, rec, true);
        break;
    }
    case TUpdateKind::Modify: {
        kind = QStringLiteral("modify");
        QSqlRecord rec;
        for (const TPart& p : parts) {
            if (!p.Value->Modified) continue;
            rec.append(p.Field);
            binds.push_back({p.Value->Name.toUpper(), p.Value->DataType, &p.Value->NewValue});
        }
        if (rec.isEmpty()) return;  // nothing changed: nothing to store
        sql = driver->sqlStatement(QSqlDriver::UpdateStatement, table->Stored, rec, true) + u' ' + keyCondition();
        break;
    }
    case TUpdateKind::Delete: {
        kind = QStringLiteral("delete");
        sql = driver->sqlStatement(QSqlDriver::DeleteStatement, table->Stored, QSqlRecord(), true) + u' '
            + keyCondition();
        break;
    }
    }

    // The driver's placeholders are "?": one bind each, in order, under the column's name.
    std::vector<QVariant> values;
    std::vector<TTracedParam> traced(binds.size());
    for (size_t i = 0; i < binds.size(); ++i) {
        traced[i].Name = binds[i].Name;
        try {
            values.push_back(BindValue(binds[i].Type, *binds[i].Value, traced[i]));
        } catch (const EDatabaseError&) {
            throw;
        } catch (const Exception& e) {
            throw EDatabaseError(AppServerConsts::FieldError(binds[i].Name, e.Message()));
        }
    }
    if (TSqlTrace::Enabled())
        TSqlTrace::Statement(QStringLiteral("apply"),
                             QJsonObject {{QStringLiteral("provider"), provider.Name},
                                          {QStringLiteral("table"), provider.MainTable.toUpper()},
                                          {QStringLiteral("update"), kind}},
                             sql, traced);

    Private::TStatement* s = d->Statement(sql);
    // Inside the caller's unit of work the row waits for its commit; alone it gets its own.
    const bool own = !d->InUnit;
    if (own) d->Begin();
    try {
        for (size_t i = 0; i < values.size(); ++i) s->Query.bindValue(int(i), values[i]);
        if (!s->Query.exec()) {
            const QSqlError e = s->Query.lastError();
            s->Query.finish();
            if (IsUniqueViolation(e)) throw EUniqueViolation(DatabaseText(e));
            throw EDatabaseError(DatabaseText(e));
        }
        const int affected = s->Query.numRowsAffected();
        s->Query.finish();
        if (update.Kind != TUpdateKind::Insert && affected < 1) throw EDatabaseError(AppServerConsts::RecordChanged());
        if (own && !d->Db.commit()) throw EDatabaseError(DatabaseText(d->Db.lastError()));
    } catch (...) {
        if (own) d->Db.rollback();
        throw;
    }
}

int TSqlAppServer::EjecutarSQL(Variant& statementAndValues, Variant& output, WideString& errorText)
{
    try {
        if (!statementAndValues.IsArray() || statementAndValues.ArrayCount() < 1)
            throw EDatabaseError(AppServerConsts::EjecutarSqlNeedsArray());
        const QString sql = statementAndValues[0].AsString();
        const int given = statementAndValues.ArrayCount() - 1;
        Private::TStatement& s = d->Perform(
            QStringLiteral("execute"), QJsonObject {{QStringLiteral("method"), QStringLiteral("EjecutarSQL")}}, sql,
            [&](const QString&, qsizetype k) {
                Private::TBindInput in;
                if (k < given) in.Value = &statementAndValues[int(k) + 1];
                return in;
            },
            [&](const Private::TStatement& st) {
                if (given != int(st.Names.size()))
                    throw EDatabaseError(AppServerConsts::MarkersAndValues(st.Names.size(), given));
            });
        if (!s.Query.isSelect()) output = Variant(int32_t(s.Query.numRowsAffected()));
        s.Query.finish();
        return 0;
    } catch (const Exception& e) {
        errorText = e.Message();
        return 1;
    }
}

int TSqlAppServer::BuscarPathProgramaArreglo(Variant& programs, const UnicodeString& credentials,
                                             UnicodeString& userType, UnicodeString& userCode, Variant& answer)
{
    // The credentials carry the user's password: never traced, not needed to read the links.
    Q_UNUSED(credentials);
    const QString codes = programs.IsArray() ? programs[0].AsString() : programs.AsString();
    if (TSqlTrace::Enabled())
        TSqlTrace::Call(QStringLiteral("BuscarPathProgramaArreglo"),
                        QJsonObject {{QStringLiteral("programs"), codes},
                                     {QStringLiteral("userType"), userType},
                                     {QStringLiteral("userCode"), userCode}});
    if (d->ProgramPaths.isEmpty()) throw EDatabaseError(AppServerConsts::NoProgramPaths());
    Private::TStatement* s = d->Statement(d->ProgramPaths);
    TStringList keys;
    // A program without a row keeps its place with an empty key, so keys pair with codes by position.
    for (const QString& code : SplitCommaText(codes)) {
        d->Run(*s, {QVariant(code)});
        QString key;
        if (s->Query.next()) key = s->Query.value(0).toString();
        s->Query.finish();
        keys.Add(key);
    }
    answer = VarArrayOf({Variant(keys.CommaText())});
    return 0;
}
