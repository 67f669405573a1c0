#pragma once
// The application server's statement trace. When the environment variable VNMRUVEL_SQL_TRACE
// names a file (read at every statement), one JSON object per line is appended to it for every
// statement that reaches the server and for every late-bound method call.
//
// Line format (UTF-8, one object per line, keys in any order):
//   {"kind":"open",    "provider":"DtsPName",  "sql":"...", "params":[P...]}     a provider opened
//   {"kind":"execute", "method":"EjecutarSQL",   "sql":"...", "params":[P...]}   EjecutarSQL
//   {"kind":"apply",   "provider":"DtsPName",  "table":"MAIN_TABLE", "update":"insert"|"modify"|"delete",
//                      "sql":"...", "params":[P...]}                             a posted change
// "sql" of "apply" is the driver's statement ("?" placeholders); its params are named after the
// columns, the key's old values "OLD_" + the column.
//   {"kind":"call",    "method":"BuscarPathProgramaArreglo",
//                      "args":{"programs":"...", "userType":"...", "userCode":"..."}}
// "sql" is the exact statement text received (for "apply" the statement the driver built), and
// the params are in the order of the statement's markers, a repeated marker listed once:
//   P = {"name":"P_COD_EMPR", "type":"Integer", "value":5}
// "type" is the parameter's type as bound, by FieldTypeName ("Smallint", "Integer", "Byte",
// "Largeint", "Float", "String", "FixedChar", "Memo", "DateTime", "Boolean", "Blob", ...; the
// client's type for a provider, the value's own for EjecutarSQL, the column's for a posted change;
// "String" when a text was given for a number); "value" is a JSON number for numbers, a
// string for texts, "YYYY-MM-DD HH:MM:SS.zzz" for date-times, base64 for bytes, true/false,
// or null. The credentials argument of BuscarPathProgramaArreglo, which carries a password, is
// never written, nor is any password of the logon.

#include "platform/data/TFieldType.h"
#include "platform/runtime/Variant.h"

#include <QJsonObject>
#include <QString>
#include <vector>

struct TTracedParam {
    QString Name;
    TFieldType Type = ftUnknown;
    Variant Value;  // as bound; Null for NULL
};

class TSqlTrace {
public:
    // True when VNMRUVEL_SQL_TRACE names a file.
    static bool Enabled();

    static void Statement(const QString& kind, const QJsonObject& extra, const QString& sql,
                          const std::vector<TTracedParam>& params);
    static void Call(const QString& method, const QJsonObject& args);

private:
    static void Append(const QJsonObject& line);
};
