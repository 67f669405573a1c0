/*
 * Turns an address-list text into mailbox items: GMime parses it, a recursive walk flattens the
 * result into a local list, and only a list with at least one address replaces the stored one.
 */
#include "platform/smtp/TIdEMailAddressList.h"

#include "platform/smtp/EIdException.h"
#include "platform/smtp/GMimeLibrary.h"

#include <gmime/gmime.h>

namespace {

QString fromUtf8(const char* text)
{
    // GMime gives a null name for a mailbox without a display name; it becomes a null QString.
    return text ? QString::fromUtf8(text) : QString();
}

// Groups are flattened: every member is a recipient of its own.
void collect(InternetAddressList* list, QList<TIdEMailAddressItem>& items)
{
    const int count = internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            collect(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), items);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            items.append(TIdEMailAddressItem(
                fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))),
                fromUtf8(internet_address_get_name(address))));
        }
    }
}

} // namespace

void TIdEMailAddressList::SetEMailAddresses(const QString& text)
{
    // Spaces alone count as blank, so they clear the list instead of reaching the throw below.
    if (text.trimmed().isEmpty()) {
        FItems.clear();
        return;
    }
    GMimeLibrary::Initialize();
    InternetAddressList* parsed = internet_address_list_parse(nullptr, text.toUtf8().constData());
    QList<TIdEMailAddressItem> items;
    if (parsed) {
        collect(parsed, items);
        // The items hold QString copies, so the parsed list can go before they are used.
        g_object_unref(parsed);
    }
    if (items.isEmpty())
        throw EIdException(QStringLiteral("The text \"%1\" holds no valid mail address.").arg(text));
    FItems = items;
}
