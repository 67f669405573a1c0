/*
 * Turns compact column declarations into table descriptions, generates the SQL that creates those
 * tables for SQLite or PostgreSQL, and converts date-times to and from text. SchemaTableOf parses
 * the declarations and takes each field type from FieldTypeOfSqlType; SchemaDdl later renders the
 * same descriptions for one dialect. CreateSchema joins the two ends by asking DialectOf about the
 * connection and running the statements in order. The date-time functions stand apart from the
 * schema and keep no state between calls.
 */
#include "platform/appserver/TSqlSchema.h"

#include "platform/runtime/Exceptions.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

TSchemaTable SchemaTableOf(const QString& name, const QStringList& columns, const QStringList& primaryKey)
{
    // The type is matched lazily so that the suffixes land in their own groups: "FOTO BLOB NOT
    // NULL PICTURE" gives FOTO, BLOB and both flags. NOT NULL must come before PICTURE; in the
    // other order PICTURE would become part of the type.
    static const QRegularExpression columnRe(QStringLiteral("^(\\w+)\\s+(.+?)(\\s+NOT NULL)?(\\s+PICTURE)?$"));
    TSchemaTable table;
    table.Name = name;
    table.PrimaryKey = primaryKey;
    for (const QString& c : columns) {
        QRegularExpressionMatch m = columnRe.match(c);
        Q_ASSERT(m.hasMatch());
        TSchemaColumn col;
        col.Name = m.captured(1);
        col.SqlType = m.captured(2);
        col.NotNull = !m.captured(3).isEmpty();
        col.Picture = !m.captured(4).isEmpty();
        col.FieldType = FieldTypeOfSqlType(col.SqlType, col.Picture, col.Size);
        Q_ASSERT(col.FieldType != ftUnknown);
        table.Columns.push_back(col);
    }
    return table;
}

// The result points into Columns, so it holds only while that container is left unchanged; null
// means no such column, whatever the case of the name.
const TSchemaColumn* TSchemaTable::FindColumn(const QString& name) const
{
    for (const TSchemaColumn& c : Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool TSchemaTable::IsKeyColumn(const QString& name) const
{
    return PrimaryKey.contains(name, Qt::CaseInsensitive);
}

// Sets size to the declared length for CHAR and VARCHAR and to 0 for the rest, so "varchar (30)"
// yields ftString with size 30. An unlisted type yields ftUnknown, and picture matters only for
// binary types.
TFieldType FieldTypeOfSqlType(const QString& sqlType, bool picture, int& size)
{
    static const QRegularExpression sized(QStringLiteral("^(VARCHAR|CHAR)\\s*\\(\\s*(\\d+)\\s*\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    size = 0;
    const QString t = sqlType.trimmed().toUpper();
    QRegularExpressionMatch m = sized.match(t);
    if (m.hasMatch()) {
        size = m.captured(2).toInt();
        return m.captured(1) == QLatin1String("CHAR") ? ftFixedChar : ftString;
    }
    if (t == QLatin1String("SMALLINT")) return ftSmallint;
    if (t == QLatin1String("INTEGER")) return ftInteger;
    if (t == QLatin1String("DOUBLE PRECISION")) return ftFloat;
    if (t == QLatin1String("TIMESTAMP")) return ftDateTime;
    if (t == QLatin1String("TEXT")) return ftMemo;
    if (t == QLatin1String("BLOB") || t == QLatin1String("BYTEA")) return picture ? ftGraphic : ftBlob;
    return ftUnknown;
}

QStringList SchemaDdl(const std::vector<TSchemaTable>& tables, TSqlDialect dialect)
{
    QStringList out;
    for (const TSchemaTable& t : tables) {
        QStringList lines;
        for (const TSchemaColumn& c : t.Columns) {
            QString type = c.SqlType;
            // PostgreSQL has no BLOB type; its binary column type is BYTEA.
            if (dialect == TSqlDialect::PostgreSQL && type == QLatin1String("BLOB")) type = QStringLiteral("BYTEA");
            lines << QStringLiteral("  %1 %2%3").arg(c.Name, type, c.NotNull ? QStringLiteral(" NOT NULL") : QString());
        }
        if (!t.PrimaryKey.isEmpty())
            lines << QStringLiteral("  CONSTRAINT PK_%1 PRIMARY KEY (%2)")
                         .arg(t.Name, t.PrimaryKey.join(QStringLiteral(", ")));
        out << QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(t.Name, lines.join(QStringLiteral(",\n")));
        // Indexes follow their own table's CREATE TABLE because they refer to it.
        for (const TSchemaIndex& ix : t.Indexes)
            out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(ix.Unique ? QStringLiteral("UNIQUE ") : QString(), ix.Name, t.Name,
                            ix.Columns.join(QStringLiteral(", ")));
    }
    return out;
}

// Every driver other than QPSQL is treated as SQLite.
TSqlDialect DialectOf(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL") ? TSqlDialect::PostgreSQL : TSqlDialect::SQLite;
}

// Throws EDatabaseError at the first statement that fails and skips the rest. It begins no
// transaction, so undoing the earlier statements is up to the caller.
void CreateSchema(QSqlDatabase& db, const std::vector<TSchemaTable>& tables)
{
    QSqlQuery q(db);
    for (const QString& statement : SchemaDdl(tables, DialectOf(db))) {
        if (!q.exec(statement)) {
            QSqlError e = q.lastError();
            throw EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText());
        }
    }
}

// Zero padding gives fixed positions, which ParseSqlDateTime relies on to read the text back.
QString SqlDateTimeText(TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    value.DecodeDate(y, mo, d);
    value.DecodeTime(h, mi, s, ms);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
}

// Changes value only when the whole text is accepted; a date alone means midnight.
bool ParseSqlDateTime(QStringView t, TDateTime& value)
{
    // Fixed positions: YYYY-MM-DD[( |T)HH:MM[:SS[.zzz]]]
    auto digits = [&](qsizetype from, qsizetype count, int& out) {
        if (from + count > t.size()) return false;
        int v = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        out = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    // The length test precedes the direct indexing, while digits checks its own bounds.
    if (!digits(0, 4, y) || t.size() < 10 || t[4] != u'-' || !digits(5, 2, mo) || t[7] != u'-' || !digits(8, 2, d))
        return false;
    if (t.size() > 10) {
        if ((t[10] != u' ' && t[10] != u'T') || !digits(11, 2, h) || t.size() < 16 || t[13] != u':'
            || !digits(14, 2, mi))
            return false;
        qsizetype p = 16;
        if (t.size() > p) {
            if (t[p] != u':' || !digits(p + 1, 2, s)) return false;
            p += 3;
            if (t.size() > p) {
                if (t[p] != u'.') return false;
                // One to three digits of milliseconds; further digits are dropped.
                qsizetype n = t.size() - p - 1;
                if (n < 1) return false;
                int frac;
                if (!digits(p + 1, qMin<qsizetype>(n, 3), frac)) return false;
                // Scales short fractions to milliseconds: ".5" reads as 5 and becomes 500.
                for (qsizetype i = n; i < 3; ++i) frac *= 10;
                ms = frac;
                // Dropped digits must still be digits, so a trailing "Z" is refused.
                for (qsizetype i = p + 4; i < t.size(); ++i)
                    if (t[i] < u'0' || t[i] > u'9') return false;
            }
        }
    }
    const QDate date(y, mo, d);
    if (!date.isValid() || h > 23 || mi > 59 || s > 59) return false;
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    const double days = double(date.toJulianDay() - epoch);
    const double frac = double(((h * 60 + mi) * 60 + s) * 1000 + ms) / 86400000.0;
    // Before day zero, 1899-12-30, the time fraction still counts away from zero: 1899-12-29 06:00
    // is -1.25, not -0.75.
    value = TDateTime(days >= 0 ? days + frac : days - frac);
    return true;
}
