#include "platform/appserver/TSqlAppServer.h"

#include "platform/appserver/Schema.h"
#include "platform/appserver/TSqlTrace.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TStringList.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>
#include <limits>

namespace {

// ---------------------------------------------------------------------------------------------
// Markers

// Replaces every marker of `text` by "?"; `names` receives ParseMarkers' list, whose scanning
// rules this follows: quoted literals ('...', "...", a doubled quote staying inside) and "::"
// casts hold no marker.
QString PositionalText(const QString& text, QStringList& names)
{
    names = ParseMarkers(text);
    qsizetype found = 0;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype start = i;
            for (++i; i < n; ++i) {
                if (text.at(i) == c) {
                    if (i + 1 < n && text.at(i + 1) == c) { ++i; continue; }
                    break;
                }
            }
            out += QStringView(text).mid(start, qMin(i, n - 1) - start + 1);
            continue;
        }
        if (c == u':') {
            if (i + 1 < n && text.at(i + 1) == u':') { out += QStringLiteral("::"); ++i; continue; }
            qsizetype j = i + 1;
            while (j < n && identChar(text.at(j))) ++j;
            if (j > i + 1) {
                ++found;
                out += u'?';
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    if (found != names.size()) throw EDatabaseError(QStringLiteral("Cannot read the markers of: %1").arg(text));
    return out;
}

// ---------------------------------------------------------------------------------------------
// Values

TFieldType FieldTypeOfVariant(const Variant& v)
{
    switch (v.VarType()) {
    case varSmallint: return ftSmallint;
    case varInteger: return ftInteger;
    case varByte: return ftByte;
    case varInt64: return ftLargeint;
    case varDouble: return ftFloat;
    case varDate: return ftDateTime;
    case varBoolean: return ftBoolean;
    case varString: return ftString;
    case varBytes: return ftBlob;
    default: return ftUnknown;
    }
}

QVariant TypedNull(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftByte: return QVariant(QMetaType::fromType<int>());
    case ftLargeint: return QVariant(QMetaType::fromType<qlonglong>());
    case ftFloat:
    case ftCurrency: return QVariant(QMetaType::fromType<double>());
    case ftBoolean: return QVariant(QMetaType::fromType<bool>());
    case ftBlob:
    case ftGraphic: return QVariant(QMetaType::fromType<QByteArray>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

// The value to bind for a value of the given type (ftUnknown: the value's own type). `traced`
// receives the type and value as bound. A text given for a number that it does not spell is
// bound as the text: the database compares it (an empty text matches no number).
QVariant BindValue(TFieldType type, const Variant& value, TSqlDialect dialect, TTracedParam& traced)
{
    if (value.IsArray()) throw EDatabaseError(QStringLiteral("Parameter '%1' holds an array").arg(traced.Name));
    if (type == ftUnknown) type = FieldTypeOfVariant(value);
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
            if (!TryStrToInt64(Trim(value.AsString()), n)) return asText();
        } else {
            n = value.AsInt64();
        }
        // A number that the declared type cannot hold goes as the number it is, never wrapped.
        const bool fits = type == ftSmallint ? n >= INT16_MIN && n <= INT16_MAX
                          : type == ftByte   ? n >= 0 && n <= UINT8_MAX
                          : type == ftInteger ? n >= INT32_MIN && n <= INT32_MAX
                                              : true;
        if (!fits) traced.Type = type = ftLargeint;
        if (type == ftSmallint) traced.Value = Variant(int16_t(n));
        else if (type == ftByte) traced.Value = Variant(uint8_t(n));
        else if (type == ftInteger) traced.Value = Variant(int32_t(n));
        else traced.Value = Variant(n);
        if (type == ftLargeint) return QVariant(qlonglong(n));
        return QVariant(int(traced.Value.AsInteger()));
    }
    case ftFloat:
    case ftCurrency: {
        double d;
        if (value.VarType() == varString) {
            if (!TryStrToFloat(Trim(value.AsString()), d)) return asText();
        } else {
            d = value.AsDouble();
        }
        traced.Value = Variant(d);
        return QVariant(d);
    }
    case ftDateTime: {
        const TDateTime t = value.AsDateTime();
        traced.Value = Variant(t);
        if (dialect == TSqlDialect::SQLite) return QVariant(SqlDateTimeText(t));
        return QVariant(t.ToQDateTime());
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

QString DatabaseText(const QSqlError& e)
{
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

bool IsUniqueViolation(const QSqlError& e)
{
    static const QStringList codes = {QStringLiteral("1555"), QStringLiteral("2067"), QStringLiteral("23505")};
    return codes.contains(e.nativeErrorCode()) || e.databaseText().startsWith(QLatin1String("UNIQUE constraint failed"));
}

// The client's parameter of a marker: the same spelling first, then without regard to case.
const TParam* FindParamFast(const TParams& params, const QString& name)
{
    for (const TParam& p : params)
        if (p.Name == name) return &p;
    return params.FindParam(name);
}

// ---------------------------------------------------------------------------------------------
// Columns of an answer

enum class TConv { Smallint, Integer, Largeint, Float, Text, DateTime, Bytes, Boolean, ByValue };

struct TColumnPlan {
    TColumnDesc Desc;
    TConv Conv = TConv::ByValue;
    QMetaType DriverType;  // the driver's idea, for a computed column that holds only nulls
};

TConv ConvOf(TFieldType t)
{
    switch (t) {
    case ftSmallint: return TConv::Smallint;
    case ftInteger:
    case ftByte: return TConv::Integer;
    case ftLargeint: return TConv::Largeint;
    case ftFloat:
    case ftCurrency: return TConv::Float;
    case ftDateTime: return TConv::DateTime;
    case ftBlob:
    case ftGraphic: return TConv::Bytes;
    case ftBoolean: return TConv::Boolean;
    case ftString:
    case ftFixedChar:
    case ftMemo: return TConv::Text;
    default: return TConv::ByValue;
    }
}

// Tables of the catalog named in a statement, in order of appearance.
std::vector<const TSchemaTable*> TablesIn(const QString& sql)
{
    static const QRegularExpression nameRe(QStringLiteral("\\b([A-Za-z]{2}_[A-Za-z]{5})\\b"));
    std::vector<const TSchemaTable*> out;
    for (auto it = nameRe.globalMatch(sql); it.hasNext();) {
        const TSchemaTable* t = FindSchemaTable(it.next().captured(1));
        if (t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
    return out;
}

struct TOrigin {
    const TSchemaTable* Table = nullptr;
    const TSchemaColumn* Column = nullptr;
    bool Aggregate = false;  // MIN/MAX of the column: its type, not its key or required flags
};

TOrigin FindIn(const std::vector<const TSchemaTable*>& tables, const QString& column)
{
    for (const TSchemaTable* t : tables)
        if (const TSchemaColumn* c = t->FindColumn(column)) return {t, c, false};
    return {};
}

// Where a column of the answer comes from: the driver's table and the column's name, else a
// column renamed with AS, else the column of a MIN or MAX. Nothing found: typed by its values.
TOrigin ResolveOrigin(const QString& sql, const QSqlField& field, const std::vector<const TSchemaTable*>& tables)
{
    const QString name = field.name();
    const TSchemaTable* driverTable = field.tableName().isEmpty() ? nullptr : FindSchemaTable(field.tableName());
    if (driverTable)
        if (const TSchemaColumn* c = driverTable->FindColumn(name)) return {driverTable, c, false};

    std::vector<const TSchemaTable*> search;
    if (driverTable) search.push_back(driverTable);
    search.insert(search.end(), tables.begin(), tables.end());

    const QString escaped = QRegularExpression::escape(name);
    // A plain column renamed: "..., B.COD_INTE AS DtfCodInte" (not an expression ending in a column).
    const QRegularExpression aliasRe(
        QStringLiteral("(?:,|\\bSELECT|\\bDISTINCT)\\s*(?:\\w+\\.)?(\\w+)\\s+AS\\s+%1(?!\\w)").arg(escaped),
                                     QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = aliasRe.match(sql);
    if (m.hasMatch()) {
        TOrigin o = FindIn(search, m.captured(1));
        if (o.Column) return o;
    }
    const QRegularExpression aggRe(
        QStringLiteral("\\b(?:MAX|MIN)\\s*\\(\\s*(?:\\w+\\.)?(\\w+)\\s*\\)\\s*(?:AS\\s+)?%1(?!\\w)").arg(escaped),
        QRegularExpression::CaseInsensitiveOption);
    m = aggRe.match(sql);
    if (m.hasMatch()) {
        TOrigin o = FindIn(search, m.captured(1));
        if (o.Column) { o.Aggregate = true; return o; }
    }
    if (!driverTable) return FindIn(tables, name);
    return {};
}

std::vector<TColumnPlan> ResolveColumns(const QString& sql, const QSqlRecord& rec, const TSchemaTable* mainTable)
{
    const std::vector<const TSchemaTable*> tables = TablesIn(sql);
    std::vector<TColumnPlan> plans;
    plans.reserve(size_t(rec.count()));
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField field = rec.field(i);
        TColumnPlan p;
        p.Desc.Name = field.name();
        p.DriverType = field.metaType();
        const TOrigin o = ResolveOrigin(sql, field, tables);
        if (o.Column) {
            p.Desc.DataType = o.Column->FieldType;
            p.Desc.Size = o.Column->Size;
            if (!o.Aggregate && o.Table == mainTable) {
                p.Desc.InKey = mainTable->IsKeyColumn(o.Column->Name);
                p.Desc.Required = o.Column->NotNull;
            }
            p.Conv = ConvOf(p.Desc.DataType);
        }
        plans.push_back(p);
    }
    return plans;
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
    case QMetaType::UShort: return Variant(int64_t(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return Variant(v.toDouble());
    case QMetaType::Bool: return Variant(v.toBool());
    case QMetaType::QByteArray: return Variant(v.toByteArray());
    case QMetaType::QDateTime: return Variant(TDateTime::FromQDateTime(v.toDateTime()));
    case QMetaType::QDate: return Variant(TDateTime::FromQDateTime(QDateTime(v.toDate(), QTime(0, 0))));
    default: return Variant(v.toString());
    }
}

// Gives a computed column the type of its values: whole numbers that fit 32 bits are Integer,
// larger ones Largeint, any fraction makes the column Float; texts are String of the longest.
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
        case varDouble: anyDouble = true; break;
        case varString: anyText = true; longest = qMax(longest, int(v.AsString().size())); break;
        case varBytes: anyBytes = true; break;
        case varDate: anyDate = true; break;
        case varBoolean: anyBool = true; break;
        default: break;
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
        case QMetaType::LongLong: type = ftInteger; break;
        case QMetaType::Double: type = ftFloat; break;
        case QMetaType::QByteArray: type = ftBlob; break;
        default: type = ftString; break;
        }
    }
    plan.Desc.DataType = type;
    plan.Desc.Size = type == ftString ? longest : 0;
    for (auto& row : rows) {
        Variant& v = row[column];
        if (v.IsNull()) continue;
        switch (type) {
        case ftString: if (v.VarType() != varString) v = Variant(v.AsString()); break;
        case ftFloat: v = Variant(v.AsDouble()); break;
        case ftInteger: v = Variant(int32_t(v.AsInt64())); break;
        default: break;
        }
    }
}

}  // namespace

// -------------------------------------------------------------------------------------------------

class TSqlAppServer::Private {
public:
    struct TStatement {
        QSqlQuery Query;
        QStringList Markers;   // every occurrence, in order
        QStringList Names;     // each marker name once, in order of first appearance
        std::vector<int> Slot; // for each occurrence, its index in Names
        bool Resolved = false;
        const TSchemaTable* ResolvedFor = nullptr;
        std::vector<TColumnPlan> Plans;
        quint64 LastUse = 0;
    };

    QString ConnName;
    QSqlDatabase Db;
    TSqlDialect Dialect = TSqlDialect::SQLite;
    QHash<QString, TSqlProvider> Providers;  // by upper-case name
    std::vector<TSqlProvider> ProviderList;
    QHash<QString, std::shared_ptr<TStatement>> Statements;
    quint64 UseCounter = 0;
    bool InUnit = false;  // a unit of work is open on Db

    static constexpr int kMaxStatements = 128;

    const TSqlProvider& Provider(const QString& name) const
    {
        // The exact name first: it is what every client sends, and needs no new text.
        for (const TSqlProvider& p : ProviderList)
            if (p.Name == name) return p;
        auto it = Providers.constFind(name.trimmed().toUpper());
        if (it == Providers.constEnd()) throw EDatabaseError(QStringLiteral("Provider not found: %1").arg(name));
        return it.value();
    }

    std::shared_ptr<TStatement> Statement(const QString& text)
    {
        auto it = Statements.find(text);
        if (it != Statements.end()) {
            it.value()->LastUse = ++UseCounter;
            return it.value();
        }
        auto s = std::make_shared<TStatement>();
        const QString positional = PositionalText(text, s->Markers);
        for (const QString& m : s->Markers) {
            qsizetype k = -1;
            for (qsizetype j = 0; j < s->Names.size(); ++j)
                if (s->Names.at(j).compare(m, Qt::CaseInsensitive) == 0) { k = j; break; }
            if (k < 0) { k = s->Names.size(); s->Names << m; }
            s->Slot.push_back(int(k));
        }
        s->Query = QSqlQuery(Db);
        s->Query.setForwardOnly(true);
        if (!s->Query.prepare(positional)) throw EDatabaseError(DatabaseText(s->Query.lastError()));
        if (Statements.size() >= kMaxStatements) {
            auto oldest = Statements.begin();
            for (auto i = Statements.begin(); i != Statements.end(); ++i)
                if (i.value()->LastUse < oldest.value()->LastUse) oldest = i;
            Statements.erase(oldest);
        }
        s->LastUse = ++UseCounter;
        Statements.insert(text, s);
        return s;
    }

    // Binds one value per marker name (values[k] for Names[k]) at each of its places and runs it.
    void Run(TStatement& s, const std::vector<QVariant>& values)
    {
        for (size_t i = 0; i < s.Slot.size(); ++i) s.Query.bindValue(int(i), values[size_t(s.Slot[i])]);
        if (!s.Query.exec()) {
            const QSqlError e = s.Query.lastError();
            s.Query.finish();
            if (IsUniqueViolation(e)) throw EUniqueViolation(DatabaseText(e));
            throw EDatabaseError(DatabaseText(e));
        }
    }

    TDataPacket Read(const QString& sql, TStatement& s, const TSchemaTable* mainTable)
    {
        TDataPacket packet;
        QSqlQuery& q = s.Query;
        if (!q.isSelect()) {
            q.finish();
            return packet;
        }
        if (!s.Resolved || s.ResolvedFor != mainTable) {
            s.Plans = ResolveColumns(sql, q.record(), mainTable);
            s.ResolvedFor = mainTable;
            s.Resolved = true;
        }
        const size_t n = s.Plans.size();
        std::vector<TConv> conv(n);
        for (size_t i = 0; i < n; ++i) conv[i] = s.Plans[i].Conv;
        while (q.next()) {
            std::vector<Variant> row;
            row.reserve(n);
            for (size_t i = 0; i < n; ++i) {
                const QVariant v = q.value(int(i));
                if (v.isNull()) { row.push_back(Variant::Null()); continue; }
                switch (conv[i]) {
                case TConv::Smallint: row.emplace_back(int16_t(v.toInt())); break;
                case TConv::Integer: row.emplace_back(int32_t(v.toLongLong())); break;
                case TConv::Largeint: row.emplace_back(int64_t(v.toLongLong())); break;
                case TConv::Float: row.emplace_back(v.toDouble()); break;
                case TConv::Text: row.emplace_back(v.toString()); break;
                case TConv::Bytes: row.emplace_back(v.toByteArray()); break;
                case TConv::Boolean: row.emplace_back(v.toBool()); break;
                case TConv::DateTime: row.push_back(DateTimeValue(v, s.Plans[i].Desc.Name)); break;
                case TConv::ByValue: row.push_back(NaturalValue(v)); break;
                }
            }
            packet.Rows.push_back(std::move(row));
        }
        const QSqlError e = q.lastError();
        q.finish();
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

    static Variant DateTimeValue(const QVariant& v, const QString& column)
    {
        if (v.typeId() == QMetaType::QString) {
            TDateTime t;
            const QString s = v.toString();
            if (!ParseSqlDateTime(s, t))
                throw EDatabaseError(QStringLiteral("Invalid date-time '%1' in column %2").arg(s, column));
            return Variant(t);
        }
        if (v.typeId() == QMetaType::QDate) return Variant(TDateTime::FromQDateTime(QDateTime(v.toDate(), QTime(0, 0))));
        return Variant(TDateTime::FromQDateTime(v.toDateTime()));
    }

};

// -------------------------------------------------------------------------------------------------

TSqlAppServer::TSqlAppServer(const TLogonContext& logon, std::vector<TSqlProvider> providers)
    : d(std::make_unique<Private>())
{
    for (const TSqlProvider& p : providers) d->Providers.insert(p.Name.toUpper(), p);
    d->ProviderList = std::move(providers);

    if (logon.Protocol.trimmed().compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) != 0)
        throw EDatabaseError(QStringLiteral("Database protocol not supported: '%1'").arg(logon.Protocol));
    if (logon.Alias.trimmed().isEmpty()) throw EDatabaseError(QStringLiteral("No database file given"));

    static int counter = 0;
    d->ConnName = QStringLiteral("vnm_appserver_%1").arg(++counter);
    d->Dialect = TSqlDialect::SQLite;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->ConnName);
        // mode=rw: an absent database is an error, never a new empty file.
        QUrl url = QUrl::fromLocalFile(QFileInfo(logon.Alias).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (db.open()) {
            d->Db = db;
        } else {
            const QString text = DatabaseText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(d->ConnName);
            throw EDatabaseError(QStringLiteral("Cannot open database %1: %2").arg(logon.Alias, text));
        }
    }
}

TSqlAppServer::~TSqlAppServer()
{
    d->Statements.clear();
    if (d->InUnit) d->Db.rollback();  // an unfinished unit of work stores nothing
    d->Db.close();
    d->Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->ConnName);
}

QString TSqlAppServer::ConnectionName() const { return d->ConnName; }

void TSqlAppServer::StartTransaction()
{
    if (d->InUnit) throw EDatabaseError(QStringLiteral("A transaction is already active"));
    if (!d->Db.transaction()) throw EDatabaseError(DatabaseText(d->Db.lastError()));
    d->InUnit = true;
}

void TSqlAppServer::Commit()
{
    if (!d->InUnit) throw EDatabaseError(QStringLiteral("No transaction is active"));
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

bool TSqlAppServer::InTransaction() const { return d->InUnit; }

TDataPacket TSqlAppServer::GetRecords(const QString& providerName, const QString& commandText, const TParams& params)
{
    const TSqlProvider& provider = d->Provider(providerName);
    const QString sql = commandText.trimmed().isEmpty() ? provider.Statement : commandText;
    if (sql.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("No SQL statement for provider %1").arg(provider.Name));
    std::shared_ptr<Private::TStatement> s;
    try {
        s = d->Statement(sql);
    } catch (const EDatabaseError&) {
        // A statement the database refuses to prepare still reached the server.
        if (TSqlTrace::Enabled()) {
            std::vector<TTracedParam> traced;
            for (const QString& name : ParseMarkers(sql)) {
                bool seen = false;
                for (const TTracedParam& t : traced) seen = seen || t.Name.compare(name, Qt::CaseInsensitive) == 0;
                if (seen) continue;
                TTracedParam t;
                t.Name = name;
                t.Value = Variant::Null();
                if (const TParam* p = FindParamFast(params, name)) {
                    try {
                        BindValue(p->DataType, p->Value, d->Dialect, t);
                    } catch (const Exception&) {
                    }
                }
                traced.push_back(t);
            }
            TSqlTrace::Statement(QStringLiteral("open"), QJsonObject{{QStringLiteral("provider"), provider.Name}}, sql,
                                 traced);
        }
        throw;
    }

    std::vector<QVariant> values;
    std::vector<TTracedParam> traced(size_t(s->Names.size()));
    values.reserve(traced.size());
    for (qsizetype k = 0; k < s->Names.size(); ++k) {
        TTracedParam& t = traced[size_t(k)];
        t.Name = s->Names.at(k);
        const TParam* p = FindParamFast(params, t.Name);
        if (!p || p->Value.IsEmpty()) throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(t.Name));
        try {
            values.push_back(BindValue(p->DataType, p->Value, d->Dialect, t));
        } catch (const EDatabaseError&) {
            throw;
        } catch (const Exception& e) {
            throw EDatabaseError(QStringLiteral("Parameter '%1': %2").arg(t.Name, e.Message()));
        }
    }
    if (TSqlTrace::Enabled())
        TSqlTrace::Statement(QStringLiteral("open"), QJsonObject{{QStringLiteral("provider"), provider.Name}}, sql, traced);
    d->Run(*s, values);
    return d->Read(sql, *s, provider.MainTable.isEmpty() ? nullptr : FindSchemaTable(provider.MainTable));
}

void TSqlAppServer::ApplyUpdate(const QString& providerName, const TUpdateRequest& update)
{
    const TSqlProvider& provider = d->Provider(providerName);
    if (provider.MainTable.isEmpty())
        throw EDatabaseError(QStringLiteral("Provider %1 stores no changes").arg(provider.Name));
    if (!update.TableName.trimmed().isEmpty() &&
        update.TableName.trimmed().compare(provider.MainTable, Qt::CaseInsensitive) != 0)
        throw EDatabaseError(
            QStringLiteral("Provider %1 stores table %2, not %3").arg(provider.Name, provider.MainTable, update.TableName));
    const TSchemaTable* table = FindSchemaTable(provider.MainTable);
    if (!table) throw EDatabaseError(QStringLiteral("Table not found: %1").arg(provider.MainTable));

    // Column names go into the statement text: only the table's own columns are accepted.
    struct TPart {
        const TSchemaColumn* Column;
        const TUpdateValue* Value;
    };
    std::vector<TPart> parts;
    for (const TUpdateValue& f : update.Fields) {
        const TSchemaColumn* c = table->FindColumn(f.Name);
        if (!c) throw EDatabaseError(QStringLiteral("Field '%1' not found in table %2").arg(f.Name, table->Name));
        parts.push_back({c, &f});
    }

    QString sql;
    QString kind;
    std::vector<std::pair<const TSchemaColumn*, Variant>> binds;  // in marker order
    auto keyCondition = [&]() {
        if (table->PrimaryKey.isEmpty())
            throw EDatabaseError(QStringLiteral("Table %1 has no key columns").arg(table->Name));
        QStringList where;
        for (const QString& key : table->PrimaryKey) {
            const TPart* found = nullptr;
            for (const TPart& p : parts)
                if (p.Column->Name == key) { found = &p; break; }
            if (!found || found->Value->OldValue.IsEmpty())
                throw EDatabaseError(QStringLiteral("Key field '%1' has no original value").arg(key));
            where << QStringLiteral("%1 = :OLD_%1").arg(key);
            binds.emplace_back(found->Column, found->Value->OldValue);
        }
        return where.join(QStringLiteral(" AND "));
    };

    switch (update.Kind) {
    case TUpdateKind::Insert: {
        kind = QStringLiteral("insert");
        QStringList cols, marks;
        for (const TPart& p : parts) {
            if (p.Value->NewValue.IsEmpty()) continue;
            cols << p.Column->Name;
            marks << u':' + p.Column->Name;
            binds.emplace_back(p.Column, p.Value->NewValue);
        }
        if (cols.isEmpty()) throw EDatabaseError(QStringLiteral("Nothing to insert into %1").arg(table->Name));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table->Name, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        break;
    }
    case TUpdateKind::Modify: {
        kind = QStringLiteral("modify");
        QStringList sets;
        for (const TPart& p : parts) {
            if (!p.Value->Modified) continue;
            sets << QStringLiteral("%1 = :%1").arg(p.Column->Name);
            binds.emplace_back(p.Column, p.Value->NewValue);
        }
        if (sets.isEmpty()) return;  // nothing changed: nothing to store
        const QString where = keyCondition();
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table->Name, sets.join(QStringLiteral(", ")), where);
        break;
    }
    case TUpdateKind::Delete: {
        kind = QStringLiteral("delete");
        const QString where = keyCondition();
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table->Name, where);
        break;
    }
    }

    std::shared_ptr<Private::TStatement> s = d->Statement(sql);
    Q_ASSERT(size_t(s->Names.size()) == binds.size());
    std::vector<QVariant> values;
    std::vector<TTracedParam> traced(binds.size());
    for (size_t i = 0; i < binds.size(); ++i) {
        traced[i].Name = s->Names.at(qsizetype(i));
        try {
            values.push_back(BindValue(binds[i].first->FieldType, binds[i].second, d->Dialect, traced[i]));
        } catch (const EDatabaseError&) {
            throw;
        } catch (const Exception& e) {
            throw EDatabaseError(QStringLiteral("Field '%1': %2").arg(binds[i].first->Name, e.Message()));
        }
    }
    if (TSqlTrace::Enabled())
        TSqlTrace::Statement(QStringLiteral("apply"),
                             QJsonObject{{QStringLiteral("provider"), provider.Name},
                                         {QStringLiteral("table"), table->Name},
                                         {QStringLiteral("update"), kind}},
                             sql, traced);

    // Inside the caller's unit of work the row waits for its commit; alone it gets its own.
    const bool own = !d->InUnit;
    if (own && !d->Db.transaction()) throw EDatabaseError(DatabaseText(d->Db.lastError()));
    try {
        d->Run(*s, values);
        const int affected = s->Query.numRowsAffected();
        s->Query.finish();
        if (update.Kind != TUpdateKind::Insert && affected < 1)
            throw EDatabaseError(QStringLiteral("Record not found or changed by another user"));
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
            throw EDatabaseError(QStringLiteral("EjecutarSQL expects an array of the statement and its values"));
        const QString sql = statementAndValues[0].AsString();
        std::vector<TTracedParam> traced;
        std::shared_ptr<Private::TStatement> s;
        try {
            s = d->Statement(sql);
        } catch (const EDatabaseError&) {
            // A statement that cannot be prepared still reached the server.
            if (TSqlTrace::Enabled())
                TSqlTrace::Statement(QStringLiteral("execute"), QJsonObject{{QStringLiteral("method"), QStringLiteral("EjecutarSQL")}},
                                     sql, traced);
            throw;
        }
        const int given = statementAndValues.ArrayCount() - 1;
        std::vector<QVariant> values;
        traced.resize(size_t(s->Names.size()));
        for (qsizetype k = 0; k < s->Names.size(); ++k) {
            TTracedParam& t = traced[size_t(k)];
            t.Name = s->Names.at(k);
            if (k < given) values.push_back(BindValue(ftUnknown, statementAndValues[int(k) + 1], d->Dialect, t));
            else t.Value = Variant::Null();
        }
        if (TSqlTrace::Enabled())
            TSqlTrace::Statement(QStringLiteral("execute"), QJsonObject{{QStringLiteral("method"), QStringLiteral("EjecutarSQL")}},
                                 sql, traced);
        if (given != int(s->Names.size()))
            throw EDatabaseError(QStringLiteral("The statement has %1 markers and %2 values were given")
                                     .arg(s->Names.size())
                                     .arg(given));
        d->Run(*s, values);
        if (!s->Query.isSelect()) output = Variant(int32_t(s->Query.numRowsAffected()));
        s->Query.finish();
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
                        QJsonObject{{QStringLiteral("programs"), codes},
                                    {QStringLiteral("userType"), userType},
                                    {QStringLiteral("userCode"), userCode}});
    std::shared_ptr<Private::TStatement> s =
        d->Statement(QStringLiteral("SELECT RUT_PROG FROM GN_PROGR WHERE COD_PROG = :P_COD_PROG"));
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
