#pragma once
// An application server for the tests: answers opens with a packet set by the test, records what
// reaches it, and refuses updates when told to.

#include "platform/appserver/TAppServer.h"

#include <QStringList>
#include <functional>
#include <vector>

class FakeAppServer : public TAppServer {
public:
    struct TOpen {
        QString Provider;
        QString CommandText;
        QStringList Params;  // "NAME=value:type"
    };

    TDataPacket Answer;
    std::vector<TOpen> Opens;
    std::vector<TUpdateRequest> Updates;
    std::function<void(const TUpdateRequest&)> OnApply;  // may raise to refuse

    TDataPacket GetRecords(const QString& providerName, const QString& commandText, const TParams& params) override
    {
        TOpen open {providerName, commandText, {}};
        for (const TParam& p : params)
            open.Params
                << QStringLiteral("%1=%2:%3").arg(p.Name, p.AsString(), QLatin1String(FieldTypeName(p.DataType)));
        Opens.push_back(open);
        return Answer;
    }

    void ApplyUpdate(const QString& providerName, const TUpdateRequest& update) override
    {
        (void)providerName;
        if (OnApply) OnApply(update);
        Updates.push_back(update);
    }

    // The unit of work: each call noted in Units ("start", "commit", "rollback").
    QStringList Units;
    bool Open = false;
    void StartTransaction() override
    {
        if (Open) throw EDatabaseError(QStringLiteral("Ya hay una transacción activa"));
        Open = true;
        Units << QStringLiteral("start");
    }
    void Commit() override
    {
        if (!Open) throw EDatabaseError(QStringLiteral("No hay ninguna transacción activa"));
        Open = false;
        Units << QStringLiteral("commit");
    }
    void Rollback() override
    {
        if (!Open) return;
        Open = false;
        Units << QStringLiteral("rollback");
    }
    bool InTransaction() const override { return Open; }

    int EjecutarSQL(Variant&, Variant&, WideString&) override { return 0; }
    int BuscarPathProgramaArreglo(Variant&, const UnicodeString&, UnicodeString&, UnicodeString&, Variant&) override
    {
        return 0;
    }
};
