#pragma once
// The database schema of the module: every table it reads or writes, as portable DDL for SQLite
// and PostgreSQL, and the catalog of declared column types that the server reads its answers by.
//
// Types used: SMALLINT, INTEGER, DOUBLE PRECISION, VARCHAR(n), CHAR(n), TIMESTAMP, TEXT, and BLOB
// (written BYTEA on PostgreSQL). Names: tables two letters + "_" + five letters, columns three
// letters + "_" + four letters.
//
// Date-times on SQLite are stored as text "YYYY-MM-DD HH:MM:SS.zzz", always with the milliseconds,
// so that text order is time order; the server binds date-time parameters in exactly that form.
// On PostgreSQL they are TIMESTAMP values bound as date-times.

#include "platform/data/TFieldType.h"
#include "platform/runtime/TDateTime.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

class QSqlDatabase;

enum class TSqlDialect { SQLite, PostgreSQL };

struct TSchemaColumn {
    QString Name;
    QString SqlType;        // as declared: "VARCHAR(25)", "DOUBLE PRECISION", "BLOB", ...
    bool NotNull = false;
    bool Picture = false;   // a BLOB holding an image
    TFieldType FieldType = ftUnknown;  // resolved from SqlType
    int Size = 0;                      // characters of VARCHAR(n) / CHAR(n)
};

struct TSchemaIndex {
    QString Name;
    bool Unique = false;
    QStringList Columns;
};

struct TSchemaTable {
    QString Name;
    std::vector<TSchemaColumn> Columns;
    QStringList PrimaryKey;  // in key order; empty when the table has none
    std::vector<TSchemaIndex> Indexes;

    const TSchemaColumn* FindColumn(const QString& name) const;  // letter case ignored
    bool IsKeyColumn(const QString& name) const;
};

// The catalog, built once from the table definitions.
const std::vector<TSchemaTable>& SchemaTables();
const TSchemaTable* FindSchemaTable(const QString& name);  // letter case ignored; nullptr when unknown

// Field type and size of a declared SQL type (SMALLINT -> ftSmallint, VARCHAR(n) -> ftString n, ...).
TFieldType FieldTypeOfSqlType(const QString& sqlType, bool picture, int& size);

// CREATE TABLE and CREATE INDEX statements, in creation order.
QStringList SchemaDdl(TSqlDialect dialect);

// Creates every table on a fresh database through `db` (open). Raises EDatabaseError with the
// database's text when a statement fails. Transactions are the caller's affair.
void CreateSchema(QSqlDatabase& db);

TSqlDialect DialectOf(const QSqlDatabase& db);

// Date-time text of the SQLite storage: "YYYY-MM-DD HH:MM:SS.zzz".
QString SqlDateTimeText(TDateTime value);
// Reads that text back (also without milliseconds, without time, or with "T" between date and
// time). False when the text is no date-time.
bool ParseSqlDateTime(QStringView text, TDateTime& value);
