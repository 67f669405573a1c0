#pragma once
// The module's database: every table it reads or writes, with keys and indexes, for SQLite and
// PostgreSQL. Names: tables two letters + "_" + five letters, columns three letters + "_" + four.

#include "platform/appserver/TSqlSchema.h"

const std::vector<TSchemaTable>& SchemaTables();
const TSchemaTable* FindSchemaTable(const QString& name);  // letter case ignored; nullptr when unknown

// CREATE TABLE and CREATE INDEX statements of the module's tables, in creation order.
QStringList SchemaDdl(TSqlDialect dialect);

// Creates the module's tables on a fresh database (open); EDatabaseError with the database's text.
void CreateSchema(QSqlDatabase& db);
