#pragma once
// The runtime's exception classes: every failure the module raises carries a message text,
// which the user-interface dispatcher shows in a message box.

#include "platform/runtime/SysConst.h"

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(const QString& message) : FMessage(message), FUtf8(message.toUtf8()) { }
    ~Exception() override = default;

    const QString& Message() const noexcept { return FMessage; }
    void SetMessage(const QString& message)
    {
        FMessage = message;
        FUtf8 = message.toUtf8();
    }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

#define VNM_DECLARE_EXCEPTION(Name, Base)                                                                              \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    };

VNM_DECLARE_EXCEPTION(EConvertError, Exception)
VNM_DECLARE_EXCEPTION(EInOutError, Exception)
VNM_DECLARE_EXCEPTION(EDatabaseError, Exception)
VNM_DECLARE_EXCEPTION(EVariantError, Exception)
VNM_DECLARE_EXCEPTION(EOSError, Exception)
VNM_DECLARE_EXCEPTION(EListError, Exception)
VNM_DECLARE_EXCEPTION(EInvalidOperation, Exception)

// A silent exception: ends the operation under way without a message (the runtime's Abort).
class EAbort : public Exception {
public:
    EAbort() : Exception(SysConst::OperationAborted()) { }
    using Exception::Exception;
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}
