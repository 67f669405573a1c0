#pragma once
// Describing tables portably for SQLite and PostgreSQL, and the date-time text of the SQLite
// storage. The tables themselves belong to whoever registers a server (the module).
//
// Types used: SMALLINT, INTEGER, DOUBLE PRECISION, VARCHAR(n), CHAR(n), TIMESTAMP, TEXT, and BLOB
// (written BYTEA on PostgreSQL).
//
// Date-times on SQLite are stored as text "YYYY-MM-DD HH:MM:SS.zzz", always with the milliseconds,
// so that text order is time order; the server binds date-time parameters in exactly that form,
// on both backends (PostgreSQL reads the text into its TIMESTAMP; no time zone takes part).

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
    QString SqlType;  // as declared: "VARCHAR(25)", "DOUBLE PRECISION", "BLOB", ...
    bool NotNull = false;
    bool Picture = false;  // a BLOB holding an image
    TFieldType FieldType = ftUnknown;  // resolved from SqlType
    int Size = 0;  // characters of VARCHAR(n) / CHAR(n)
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

// One table as written by its owner: "NAME TYPE [NOT NULL] [PICTURE]" per column. PICTURE marks a
// BLOB that holds an image; it is not SQL and is left out of the statements.
TSchemaTable SchemaTableOf(const QString& name, const QStringList& columns, const QStringList& primaryKey);

// Field type and size of a declared SQL type (SMALLINT -> ftSmallint, VARCHAR(n) -> ftString n, ...);
// ftUnknown for a type outside the list above.
TFieldType FieldTypeOfSqlType(const QString& sqlType, bool picture, int& size);

// CREATE TABLE and CREATE INDEX statements, in creation order.
QStringList SchemaDdl(const std::vector<TSchemaTable>& tables, TSqlDialect dialect);

// Creates the tables on a fresh database through `db` (open). Raises EDatabaseError with the
// database's text when a statement fails. Transactions are the caller's affair.
void CreateSchema(QSqlDatabase& db, const std::vector<TSchemaTable>& tables);

TSqlDialect DialectOf(const QSqlDatabase& db);

// Date-time text of the SQLite storage: "YYYY-MM-DD HH:MM:SS.zzz".
QString SqlDateTimeText(TDateTime value);
// Reads that text back (also without milliseconds, without time, or with "T" between date and
// time). False when the text is no date-time.
bool ParseSqlDateTime(QStringView text, TDateTime& value);
