/*
 * Holds the database structure as compact text and turns it into a catalogue of tables, columns
 * and indexes. The catalogue is built once, on first use, and is then shared read-only by the
 * lookups and by the generator of CREATE statements. CreateSchema picks the dialect from the
 * connection, generates the statements and runs them in order. The last two functions convert
 * date-times to the text form used in SQL and back, and do not touch the catalogue.
 */
#include "platform/appserver/Schema.h"

#include "platform/runtime/Exceptions.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// One table as written in the DDL: "NAME TYPE [NOT NULL] [PICTURE]" per column. PICTURE marks a
// BLOB that holds an image; it is not SQL and is dropped from the generated statements.
struct TTableText {
    // The pointers refer to string literals, so they stay valid for the whole run. Columns keep
    // their order in the generated table, and an empty PrimaryKey means the table gets no key
    // constraint.
    const char* Name;
    std::vector<const char*> Columns;
    std::vector<const char*> PrimaryKey;
};

// To add a column, write its type in a form FieldTypeOfSqlType knows, and put NOT NULL before
// PICTURE. Table names must be in capitals, because FindSchemaTable capitalises what it looks for.
// Nothing here alters a database that already exists; the text only feeds new CREATE statements.
const std::vector<TTableText>& TableTexts()
{
    static const std::vector<TTableText> tables = {
        {"GN_EMPRE",
         {"COD_EMPR SMALLINT NOT NULL", "INI_EMPR CHAR(10)", "NOM_EMPR CHAR(80)", "NIT_EMPR DOUBLE PRECISION",
          "BMP_REPO BLOB PICTURE", "PAI_EMPR VARCHAR(3)"},
         {"COD_EMPR"}},
        {"GN_WEBSE", {"COD_EMPR SMALLINT NOT NULL", "WES_URLU VARCHAR(100)", "RUT_CONT VARCHAR(255)"}, {"COD_EMPR"}},
        {"GN_USUAR",
         {"COD_USUA VARCHAR(30) NOT NULL", "NOM_USUA VARCHAR(80)", "USU_MBOX VARCHAR(100)", "PAS_MBOX VARCHAR(100)",
          "COD_EMPL DOUBLE PRECISION", "USU_WIND VARCHAR(30)", "TIP_USUA CHAR(1)"},
         {"COD_USUA"}},
        {"GN_PROGR", {"COD_PROG VARCHAR(20) NOT NULL", "NOM_PROG VARCHAR(80)", "RUT_PROG VARCHAR(255)"}, {"COD_PROG"}},
        {"GN_INFNO",
         {"COD_EMPR SMALLINT NOT NULL", "COD_PROG VARCHAR(20) NOT NULL", "TIP_MAIL VARCHAR(2) NOT NULL",
          "ASU_NTOM VARCHAR(255)", "CUE_RPOM TEXT", "COR_EMPL CHAR(1)"},
         {"COD_EMPR", "COD_PROG", "TIP_MAIL"}},
        {"GN_LOGFI",
         {"COD_EMPR SMALLINT NOT NULL", "COD_EMPL DOUBLE PRECISION NOT NULL", "RMT_REGI INTEGER NOT NULL",
          "COD_PROG VARCHAR(20) NOT NULL", "LOG_IDFL VARCHAR(50)", "LOG_USCO CHAR(1)"},
         {"COD_EMPR", "COD_EMPL", "RMT_REGI", "COD_PROG"}},
        {"BI_EMPLE",
         {"COD_EMPR SMALLINT NOT NULL", "COD_EMPL DOUBLE PRECISION NOT NULL", "APE_EMPL VARCHAR(25)",
          "NOM_EMPL VARCHAR(25)", "COD_INTE VARCHAR(10)", "BOX_MAIL VARCHAR(255)"},
         {"COD_EMPR", "COD_EMPL"}},
        {"NM_CONTR",
         {"COD_EMPR SMALLINT NOT NULL", "COD_EMPL DOUBLE PRECISION NOT NULL", "NRO_CONT VARCHAR(12) NOT NULL",
          "COD_CCOS SMALLINT", "FEC_INGR TIMESTAMP"},
         {"COD_EMPR", "COD_EMPL", "NRO_CONT"}},
        {"NM_VARIG", {"COD_EMPR SMALLINT NOT NULL", "COD_VARI VARCHAR(20) NOT NULL", "NOM_VARI VARCHAR(255)"},
         {"COD_EMPR", "COD_VARI"}},
        {"NM_PAUVR",
         {"COD_EMPR SMALLINT NOT NULL", "TAS_EMPR DOUBLE PRECISION", "COD_CONC SMALLINT", "ACT_USUA VARCHAR(8)",
          "ACT_HORA TIMESTAMP", "ACT_ESTA CHAR(1)"},
         {"COD_EMPR"}},
        {"NM_SOUVR",
         {"COD_EMPR SMALLINT NOT NULL", "RMT_SOUV INTEGER NOT NULL", "COD_EMPL DOUBLE PRECISION NOT NULL",
          "NRO_CONT VARCHAR(12) NOT NULL", "FEC_SOLI TIMESTAMP", "MON_CRED DOUBLE PRECISION", "EST_SOLI CHAR(1)",
          "ACT_USUA VARCHAR(8)", "ACT_HORA TIMESTAMP", "ACT_ESTA CHAR(1)"},
         {"COD_EMPR", "RMT_SOUV"}},
        {"NM_RUVEL",
         {"ACT_USUA VARCHAR(8)", "ACT_HORA TIMESTAMP", "ACT_ESTA CHAR(1)", "COD_EMPR SMALLINT NOT NULL",
          "COD_EMPL DOUBLE PRECISION NOT NULL", "NRO_CONT VARCHAR(12) NOT NULL", "RMT_SOUV INTEGER NOT NULL",
          "MES_PAGO SMALLINT NOT NULL", "ANO_PAGO SMALLINT NOT NULL", "VAL_CUOT DOUBLE PRECISION",
          "VAL_SUBS DOUBLE PRECISION", "TAS_PORC DOUBLE PRECISION", "TAS_EMPR DOUBLE PRECISION", "FEC_PAGO TIMESTAMP",
          "RMT_RUVE INTEGER", "CAS_CONT INTEGER", "FEC_SOLI TIMESTAMP", "EST_SOLI CHAR(1) NOT NULL",
          "INT_PAGA DOUBLE PRECISION", "INT_ETVD DOUBLE PRECISION", "SAL_NUEV DOUBLE PRECISION",
          "SAL_ANTE DOUBLE PRECISION"},
         {"COD_EMPR", "COD_EMPL", "NRO_CONT", "RMT_SOUV", "MES_PAGO", "ANO_PAGO"}},
        {"NM_NOVED",
         {"COD_EMPR SMALLINT NOT NULL", "RMT_NOVE INTEGER", "COD_EMPL DOUBLE PRECISION NOT NULL",
          "NRO_CONT VARCHAR(12) NOT NULL", "COD_CONC SMALLINT", "SEC_CONC INTEGER", "FEC_PAGO TIMESTAMP",
          "FEC_REAL TIMESTAMP", "TIP_NOVE CHAR(1)", "CAN_NOVE DOUBLE PRECISION", "VAL_CUOT DOUBLE PRECISION",
          "NUM_CUOT INTEGER", "VAL_TOTA DOUBLE PRECISION", "SAL_NOVE DOUBLE PRECISION", "FOR_VACA CHAR(1)",
          "FOR_PRI1 CHAR(1)", "FOR_PRI2 CHAR(1)", "FOR_CESA CHAR(1)", "COD_CCOS SMALLINT",
          "COD_TERC DOUBLE PRECISION", "ABR_APLI VARCHAR(4)", "SEC_APLI INTEGER", "OBS_ERVA VARCHAR(255)",
          "EST_NOVE CHAR(1)", "ACT_USUA VARCHAR(8)", "ACT_HORA TIMESTAMP", "ACT_ESTA CHAR(1)"},
         {}},
        // The workflow task of each case: who is responsible for it.
        {"WF_TAREA",
         {"COD_EMPR SMALLINT NOT NULL", "CAS_CONT INTEGER NOT NULL", "COD_FLUJ SMALLINT", "COD_PROC SMALLINT",
          "COD_RESP DOUBLE PRECISION", "COD_EMPL DOUBLE PRECISION", "NRO_CONT VARCHAR(12)", "COD_PROG VARCHAR(20)",
          "FEC_REGI TIMESTAMP"},
         {"CAS_CONT"}},
        // The notes button's notes: one per screen, key field, key value and user.
        {"GN_NOTAS",
         {"NOM_FORM VARCHAR(60) NOT NULL", "NOM_CAMP VARCHAR(30) NOT NULL", "VAL_CAMP VARCHAR(100) NOT NULL",
          "COD_USUA VARCHAR(30) NOT NULL", "TXT_NOTA TEXT", "ACT_HORA TIMESTAMP"},
         {"NOM_FORM", "NOM_CAMP", "VAL_CAMP", "COD_USUA"}},
        // The history of the cases' tasks: one row per decision, so no key.
        {"WF_NHTAR",
         {"ACT_USUA VARCHAR(8)", "ACT_HORA TIMESTAMP", "ACT_ESTA CHAR(1)", "COD_EMPR SMALLINT NOT NULL",
          "CAS_CONT INTEGER NOT NULL", "RMT_CONT INTEGER", "PAD_CONT INTEGER", "COD_FLUJ SMALLINT",
          "COD_PROC SMALLINT", "COD_RESP DOUBLE PRECISION", "COD_EMPL DOUBLE PRECISION", "NRO_CONT VARCHAR(12)",
          "FEC_REGI TIMESTAMP", "COD_ESTA SMALLINT"},
         {}},
    };
    return tables;
}

std::vector<TSchemaTable> BuildCatalog()
{
    std::vector<TSchemaTable> out;
    // The type is matched as short as possible, so the optional endings are left to their own
    // groups. "COD_EMPL DOUBLE PRECISION NOT NULL" splits into COD_EMPL, DOUBLE PRECISION and NOT
    // NULL; a greedy match would take NOT NULL into the type. With PICTURE written before NOT
    // NULL, the type would become "BLOB PICTURE", which is unknown.
    static const QRegularExpression columnRe(
        QStringLiteral("^(\\w+)\\s+(.+?)(\\s+NOT NULL)?(\\s+PICTURE)?$"));
    for (const TTableText& t : TableTexts()) {
        TSchemaTable table;
        table.Name = QString::fromLatin1(t.Name);
        for (const char* k : t.PrimaryKey) table.PrimaryKey << QString::fromLatin1(k);
        for (const char* c : t.Columns) {
            QRegularExpressionMatch m = columnRe.match(QString::fromLatin1(c));
            // This check and the one on the field type stop a debug build at a mistyped column; Qt
            // removes both from release builds, so run a debug build after editing the table
            // texts.
            Q_ASSERT(m.hasMatch());
            TSchemaColumn col;
            col.Name = m.captured(1);
            col.SqlType = m.captured(2);
            // A group that took no part in the match reads as an empty string, so not being empty
            // means the words were there.
            col.NotNull = !m.captured(3).isEmpty();
            col.Picture = !m.captured(4).isEmpty();
            // Size is filled through the reference. SqlType keeps its length as text, because the
            // CREATE statement is written from it.
            col.FieldType = FieldTypeOfSqlType(col.SqlType, col.Picture, col.Size);
            Q_ASSERT(col.FieldType != ftUnknown);
            table.Columns.push_back(col);
        }
        out.push_back(std::move(table));
    }
    // Payment numbers are unique per company; the numbering retries when two users meet here.
    for (TSchemaTable& t : out)
        if (t.Name == QLatin1String("NM_RUVEL"))
            t.Indexes.push_back({QStringLiteral("UQ_NM_RUVEL_RMT_RUVE"), true,
                                 {QStringLiteral("COD_EMPR"), QStringLiteral("RMT_RUVE")}});
        // The employee lookup of every record calculation joins on the identification alone.
        else if (t.Name == QLatin1String("BI_EMPLE"))
            t.Indexes.push_back({QStringLiteral("IX_BI_EMPLE_COD_EMPL"), false, {QStringLiteral("COD_EMPL")}});
    return out;
}

}  // namespace

// The vector is never changed after it is built, so references and pointers into it stay valid
// until the program ends. FindSchemaTable relies on this.
const std::vector<TSchemaTable>& SchemaTables()
{
    static const std::vector<TSchemaTable> catalog = BuildCatalog();
    return catalog;
}

// Upper or lower case does not matter: "nm_ruvel" finds NM_RUVEL. An unknown or empty name gives
// null, which callers have to check.
const TSchemaTable* FindSchemaTable(const QString& name)
{
    static const QHash<QString, const TSchemaTable*> byName = [] {
        QHash<QString, const TSchemaTable*> h;
        // The loop variable must stay a reference; the address of a copy would dangle after each
        // round.
        for (const TSchemaTable& t : SchemaTables()) h.insert(t.Name, &t);
        return h;
    }();
    return byName.value(name.toUpper(), nullptr);
}

// Ignores case and gives null when the table has no such column. The pointer leads into this
// table's own Columns, so it is valid only as long as they are.
const TSchemaColumn* TSchemaTable::FindColumn(const QString& name) const
{
    for (const TSchemaColumn& c : Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// False for a name that is no column at all, and for any name in a table without a key, such as
// WF_NHTAR.
bool TSchemaTable::IsKeyColumn(const QString& name) const
{
    return PrimaryKey.contains(name, Qt::CaseInsensitive);
}

// VARCHAR(30) gives ftString with size 30, and CHAR(1) gives ftFixedChar with size 1. The other
// types have no length and report 0. The picture flag matters for binary columns alone, where the
// SQL type cannot tell an image from other data.
TFieldType FieldTypeOfSqlType(const QString& sqlType, bool picture, int& size)
{
    static const QRegularExpression sized(QStringLiteral("^(VARCHAR|CHAR)\\s*\\(\\s*(\\d+)\\s*\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Set before any return, so the caller never keeps a length from an earlier column.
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
    // BYTEA is accepted too, since that is what SchemaDdl writes for a BLOB in PostgreSQL.
    if (t == QLatin1String("BLOB") || t == QLatin1String("BYTEA")) return picture ? ftGraphic : ftBlob;
    return ftUnknown;
}

// Each table is followed directly by its own indexes, because an index needs its table to exist.
// The statements carry no IF NOT EXISTS, so they suit a database that does not have these tables
// yet.
QStringList SchemaDdl(TSqlDialect dialect)
{
    QStringList out;
    for (const TSchemaTable& t : SchemaTables()) {
        QStringList lines;
        for (const TSchemaColumn& c : t.Columns) {
            QString type = c.SqlType;
            // PostgreSQL has no BLOB type. The change is made on a copy, so the shared catalogue
            // keeps BLOB for both dialects.
            if (dialect == TSqlDialect::PostgreSQL && type == QLatin1String("BLOB")) type = QStringLiteral("BYTEA");
            lines << QStringLiteral("  %1 %2%3").arg(c.Name, type, c.NotNull ? QStringLiteral(" NOT NULL") : QString());
        }
        // NM_VARIG gets CONSTRAINT PK_NM_VARIG PRIMARY KEY (COD_EMPR, COD_VARI). Adding it as one
        // more line lets the join below place the commas, with none left over when there is no
        // key.
        if (!t.PrimaryKey.isEmpty())
            lines << QStringLiteral("  CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(t.Name, t.PrimaryKey.join(QStringLiteral(", ")));
        out << QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(t.Name, lines.join(QStringLiteral(",\n")));
        // The payment number's index becomes CREATE UNIQUE INDEX UQ_NM_RUVEL_RMT_RUVE ON NM_RUVEL
        // (COD_EMPR, RMT_RUVE). RMT_RUVE may be null, and nulls do not collide in such an index,
        // so several records without a number can coexist.
        for (const TSchemaIndex& ix : t.Indexes)
            out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(ix.Unique ? QStringLiteral("UNIQUE ") : QString(), ix.Name, t.Name,
                            ix.Columns.join(QStringLiteral(", ")));
    }
    return out;
}

// Any driver other than Qt's PostgreSQL one is treated as SQLite.
TSqlDialect DialectOf(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL") ? TSqlDialect::PostgreSQL : TSqlDialect::SQLite;
}

// Stops at the first statement that fails and throws. It opens no transaction, so what ran before
// the failure is not undone here; a caller that wants all or nothing has to wrap the call in one.
void CreateSchema(QSqlDatabase& db)
{
    QSqlQuery q(db);
    for (const QString& statement : SchemaDdl(DialectOf(db))) {
        if (!q.exec(statement)) {
            QSqlError e = q.lastError();
            // The database's own message is preferred; Qt's general text serves when the driver
            // gives none.
            throw EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText());
        }
    }
}

// Every part is padded with zeros, as in 2024-03-05 07:08:09.040, so for four-digit years the
// order of the texts is the order in time. Midnight is written out in full, and ParseSqlDateTime
// reads the result back.
QString SqlDateTimeText(TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    value.DecodeDate(y, mo, d);
    value.DecodeTime(h, mi, s, ms);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
}

// Returns false on malformed text and leaves value untouched; it does not throw. A date alone
// means midnight. Spaces around the text and time zone endings such as Z or +02 are refused.
bool ParseSqlDateTime(QStringView t, TDateTime& value)
{
    // Fixed positions: YYYY-MM-DD[( |T)HH:MM[:SS[.zzz]]]
    auto digits = [&](qsizetype from, qsizetype count, int& out) {
        // Tested before any character is read, so callers may ask for positions past the end of a
        // short text.
        if (from + count > t.size()) return false;
        int v = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            // Plain digits only. A general number conversion would also let signs and spaces
            // through.
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        out = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    // The order matters: the length is tested before positions 4 and 7 are read.
    if (!digits(0, 4, y) || t.size() < 10 || t[4] != u'-' || !digits(5, 2, mo) || t[7] != u'-' || !digits(8, 2, d))
        return false;
    if (t.size() > 10) {
        // Once something follows the date, hours and minutes are both required: "2024-03-05 07"
        // has 13 characters and fails the test for 16.
        if ((t[10] != u' ' && t[10] != u'T') || !digits(11, 2, h) || t.size() < 16 || t[13] != u':' ||
            !digits(14, 2, mi))
            return false;
        qsizetype p = 16;
        if (t.size() > p) {
            if (t[p] != u':' || !digits(p + 1, 2, s)) return false;
            p += 3;
            if (t.size() > p) {
                if (t[p] != u'.') return false;
                // One to three digits of milliseconds; further digits are dropped.
                qsizetype n = t.size() - p - 1;
                // A point with nothing after it is refused.
                if (n < 1) return false;
                int frac;
                if (!digits(p + 1, qMin<qsizetype>(n, 3), frac)) return false;
                // Scales short fractions to milliseconds: ".5" reads 5 and becomes 500, ".04"
                // reads 4 and becomes 40. With three or more digits the loop does not run, so
                // ".9996" gives 999, cut and not rounded.
                for (qsizetype i = n; i < 3; ++i) frac *= 10;
                ms = frac;
                for (qsizetype i = p + 4; i < t.size(); ++i)
                    if (t[i] < u'0' || t[i] > u'9') return false;
            }
        }
    }
    const QDate date(y, mo, d);
    // QDate refuses days that do not exist, such as 2023-02-29. Negative parts cannot occur, since
    // only digits were read, so upper limits are enough; 24:00 and a 60th second are refused.
    if (!date.isValid() || h > 23 || mi > 59 || s > 59) return false;
    // Day zero of TDateTime is 30 December 1899.
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    const double days = double(date.toJulianDay() - epoch);
    const double frac = double(((h * 60 + mi) * 60 + s) * 1000 + ms) / 86400000.0;
    // Before day zero the time still counts away from zero, as TDateTime expects: 29 December 1899
    // at 06:00 is day -1 with fraction 0.25, stored as -1.25. Adding the fraction would give
    // -0.75, which reads as 18:00 on day zero.
    value = TDateTime(days >= 0 ? days + frac : days - frac);
    return true;
}
