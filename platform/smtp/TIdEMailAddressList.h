#pragma once
// The recipients of a message (Indy's TIdEMailAddressList), filled from an address-list text.

#include "platform/smtp/TIdEMailAddressItem.h"

#include <QList>
#include <QString>

class TIdEMailAddressList {
public:
    // Replaces the list with the addresses of `text`, an address list parsed by GMime: one
    // address or several separated by commas, each bare ("ana@example.com") or with a display
    // name ("Ana Pérez <ana@example.com>"). Plain addresses only: a group ("Nómina: a@x;"),
    // header-like text ("Bcc: b@y"), a comment, two addresses without a comma, a control
    // character (CR and LF included) or anything else GMime would have to skip or guess at makes
    // the whole text fail. A blank text gives an empty list. Throws EIdException when the text is
    // refused; the list is then left as it was.
    void SetEMailAddresses(const QString& text);

    int Count() const { return FItems.size(); }
    const QList<TIdEMailAddressItem>& Items() const { return FItems; }

private:
    QList<TIdEMailAddressItem> FItems;
};
