#pragma once
// The suite's application server as the module's client datasets and connection see it:
// named providers that return rows and store posted changes, and the two late-bound methods.

#include "platform/data/TFieldType.h"
#include "platform/data/TParam.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/UnicodeString.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <memory>
#include <vector>

// One column of a provider's answer.
struct TColumnDesc {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;  // characters of a text column; 0 for the other types
    bool Required = false;  // NOT NULL in the table
    bool InKey = false;  // part of the main table's primary key
};

// A provider's answer: the columns and the rows, each row one value per column (Null for SQL NULL).
struct TDataPacket {
    std::vector<TColumnDesc> Columns;
    std::vector<std::vector<Variant>> Rows;
};

enum class TUpdateKind { Insert, Modify, Delete };

// One column of a posted change. The key columns find the row by their old values.
struct TUpdateValue {
    QString Name;
    TFieldType DataType = ftUnknown;
    bool InKey = false;
    bool Modified = false;  // the new value differs from the old one (always true for an insertion)
    Variant OldValue;
    Variant NewValue;
};

struct TUpdateRequest {
    TUpdateKind Kind = TUpdateKind::Insert;
    QString TableName;  // the client dataset's main table
    std::vector<TUpdateValue> Fields;
};

// The logon context from which the server reaches its database (the base package's globals).
struct TLogonContext {
    QString Protocol;  // "SQLITE" (embedded default) or "POSTGRESQL"
    QString Alias;  // database file path or database name
    QString Server;  // server host
    QString User;
    QString Password;  // never logged or traced
};

class TAppServer {
public:
    virtual ~TAppServer() = default;

    // Opens a provider. `commandText` is the client's statement text; an empty one runs the
    // provider's own statement. Raises EDatabaseError with the database's text on failure.
    virtual TDataPacket GetRecords(const QString& providerName, const QString& commandText, const TParams& params) = 0;

    // Stores one posted insertion, edit or deletion of the provider's main table: in the open unit
    // of work, or else in a transaction of its own. Raises EDatabaseError with the database's text
    // when the database refuses it.
    virtual void ApplyUpdate(const QString& providerName, const TUpdateRequest& update) = 0;

    // The unit of work on the server's connection: what ApplyUpdate and EjecutarSQL write between
    // StartTransaction and Commit is stored together, and none of it after Rollback (or when the
    // server or its process ends first). One unit at a time, never nested: StartTransaction while
    // one is open raises EDatabaseError "Ya hay una transacción activa" and leaves that one as
    // it was. Commit without an open unit raises "No hay ninguna transacción activa"; a commit that the
    // database refuses is rolled back and raises the database's text. Rollback without an open
    // unit does nothing; one that the database refuses raises its text. Commit and Rollback end
    // the unit whatever happens. A unit in which a statement failed is to be rolled back (some
    // databases refuse anything else in it). Outside a unit every call stores on its own.
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;

    // Element 0 of `statementAndValues` is the statement, the further elements the values of its
    // markers in order of appearance. Answers 1 when the statement failed (`errorText` then holds
    // the database's text); any other answer is success. On success `output` receives the number
    // of rows that a statement other than a query changed (32-bit integer); otherwise it is left
    // as it is.
    virtual int EjecutarSQL(Variant& statementAndValues, Variant& output, WideString& errorText) = 0;

    // `programs`: an array of one element, the quoted program codes joined by commas.
    // `credentials`: user, password, company and user type (never traced). `answer` receives an
    // array whose element 0 is the comma text of the programs' link keys.
    virtual int BuscarPathProgramaArreglo(Variant& programs, const UnicodeString& credentials, UnicodeString& userType,
                                          UnicodeString& userCode, Variant& answer)
        = 0;
};

// The registry of server objects, by class identifier and by programmatic name.
class TAppServerRegistry {
public:
    using Factory = std::shared_ptr<TAppServer> (*)(const TLogonContext& logon);

    static void Register(const QString& classId, const QString& progId, Factory factory);
    // Creates the server object named by class identifier (or, when that is empty, by name).
    // Raises EOSError "Objeto servidor no registrado: <id>" for an unknown one.
    static std::shared_ptr<TAppServer> CreateServer(const QString& classId, const QString& progId,
                                                    const TLogonContext& logon);
};

// Raised by ApplyUpdate when a unique index or the primary key refuses the row; the message is the database's.
class EUniqueViolation : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};
