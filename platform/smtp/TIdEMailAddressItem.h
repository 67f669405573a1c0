#pragma once
// One mailbox of a message (Indy's TIdEMailAddressItem): the address and the display name.

#include <QString>

class TIdEMailAddressItem {
public:
    TIdEMailAddressItem() = default;
    TIdEMailAddressItem(const QString& address, const QString& name) : FAddress(address), FName(name) { }

    const QString& Address() const { return FAddress; }
    void SetAddress(const QString& address) { FAddress = address; }

    // Display name; accented letters are written as encoded words when the message is built.
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }

private:
    QString FAddress;
    QString FName;
};
