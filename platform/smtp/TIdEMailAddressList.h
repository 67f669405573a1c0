#pragma once
// The recipients of a message (Indy's TIdEMailAddressList), filled from an address-list text.

#include "platform/smtp/TIdEMailAddressItem.h"

#include <QList>
#include <QString>

class TIdEMailAddressList {
public:
    // Replaces the list with the addresses of `text`, an RFC 5322 address list parsed by GMime:
    // one address or several separated by commas, each bare ("ana@example.com") or with a
    // display name ("Ana Pérez <ana@example.com>"); the members of a group count one by one.
    // A blank text gives an empty list. Throws EIdException when a non-blank text holds no
    // address at all; the list is then left as it was.
    void SetEMailAddresses(const QString& text);

    int Count() const { return FItems.size(); }
    const QList<TIdEMailAddressItem>& Items() const { return FItems; }

private:
    QList<TIdEMailAddressItem> FItems;
};
