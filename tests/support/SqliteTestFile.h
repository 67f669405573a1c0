#pragma once
// The SQLite file of a test: made with the module's schema, empty, or as the demo program makes
// the demo database. TestDb (TestBackend.h) uses it on the SQLite backend; tests that hand a file
// to another process (a probe, the host's exports) use it directly.

#include <QString>

enum class TTestContents { Schema, Empty, Demo };

// Makes the file at `path`; a failure fails the test.
void MakeSqliteTestFile(const QString& path, TTestContents contents);
