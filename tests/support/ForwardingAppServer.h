#pragma once
// An application server that hands every call to a real one: a test overrides only the calls it
// answers itself, the way a server that refuses one statement would.

#include "platform/appserver/TAppServer.h"

#include <memory>
#include <utility>

class TForwardingAppServer : public TAppServer {
public:
    explicit TForwardingAppServer(std::shared_ptr<TAppServer> real) : FReal(std::move(real)) { }

    TDataPacket GetRecords(const QString& providerName, const QString& commandText, const TParams& params) override
    {
        return FReal->GetRecords(providerName, commandText, params);
    }
    void ApplyUpdate(const QString& providerName, const TUpdateRequest& update) override
    {
        FReal->ApplyUpdate(providerName, update);
    }
    void StartTransaction() override { FReal->StartTransaction(); }
    void Commit() override { FReal->Commit(); }
    void Rollback() override { FReal->Rollback(); }
    bool InTransaction() const override { return FReal->InTransaction(); }
    int EjecutarSQL(Variant& statementAndValues, Variant& output, WideString& errorText) override
    {
        return FReal->EjecutarSQL(statementAndValues, output, errorText);
    }
    int BuscarPathProgramaArreglo(Variant& programs, const UnicodeString& credentials, UnicodeString& userType,
                                  UnicodeString& userCode, Variant& answer) override
    {
        return FReal->BuscarPathProgramaArreglo(programs, credentials, userType, userCode, answer);
    }

protected:
    std::shared_ptr<TAppServer> FReal;
};
