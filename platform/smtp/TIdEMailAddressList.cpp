#include "platform/smtp/TIdEMailAddressList.h"

#include "platform/smtp/EIdException.h"
#include "platform/smtp/GMimeLibrary.h"
#include "platform/smtp/IdConsts.h"

#include <gmime/gmime.h>

namespace {

QString fromUtf8(const char* text)
{
    // GMime gives a null name for a mailbox without a display name; it becomes a null QString.
    return text ? QString::fromUtf8(text) : QString();
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// Splits the text at the commas that stand outside double quotes and angle brackets. False when a
// quote or a bracket is left open, or a closing bracket has no opening one.
bool splitAtCommas(const QString& text, QStringList& items)
{
    QString item;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        item += c;
        if (quoted) {
            if (c == u'\\' && i + 1 < text.size()) item += text.at(++i);
            else if (c == u'"') quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'<') {
            if (bracket) return false;
            bracket = true;
        } else if (c == u'>') {
            if (!bracket) return false;
            bracket = false;
        } else if (c == u',' && !bracket) {
            item.chop(1);
            items.append(item);
            item.clear();
        }
    }
    if (quoted || bracket) return false;
    items.append(item);
    return true;
}

// A display name: words and quoted strings, without anything that could make a second address,
// a group, a comment or a header of its own.
bool isDisplayName(const QString& name)
{
    bool quoted = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (quoted) {
            if (c == u'\\') ++i;
            else if (c == u'"') quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (QStringView(u"<>@:;,()[]\\").contains(c)) {
            return false;
        }
    }
    return true;
}

// One item of the list, as GMime reads it: exactly one mailbox whose address is written out in the
// item, alone or in angle brackets after a display name. Nothing of the item may be left unread.
bool parseItem(const QString& item, TIdEMailAddressItem& parsed)
{
    InternetAddressList* list = internet_address_list_parse(nullptr, item.toUtf8().constData());
    if (!list) return false;
    bool ok = false;
    if (internet_address_list_length(list) == 1) {
        InternetAddress* address = internet_address_list_get_address(list, 0);
        if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            const QString addr = fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
            const qsizetype at = addr.lastIndexOf(u'@');
            const bool addrSpec = at > 0 && at < addr.size() - 1;
            const QString bracketed = QLatin1Char('<') + addr + QLatin1Char('>');
            if (addrSpec && item == addr) {
                ok = true;
            } else if (addrSpec && item.endsWith(bracketed)) {
                ok = isDisplayName(item.left(item.size() - bracketed.size()));
            }
            if (ok) parsed = TIdEMailAddressItem(addr, fromUtf8(internet_address_get_name(address)));
        }
    }
    g_object_unref(list);
    return ok;
}

}  // namespace

void TIdEMailAddressList::SetEMailAddresses(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        FItems.clear();
        return;
    }
    // A line break would start a header of its own ("Bcc: ..."): the text is refused whole.
    if (hasControlCharacter(text)) throw EIdException(IdConsts::AddressListHoldsControlCharacter(text.simplified()));
    GMimeLibrary::Initialize();
    auto notPlain = [&text](const QString& item) { return EIdException(IdConsts::NotPlainAddressList(text, item)); };
    QStringList parts;
    if (!splitAtCommas(text, parts)) throw notPlain(text.trimmed());
    QList<TIdEMailAddressItem> items;
    QString refused;  // the first item that is no plain address
    for (const QString& part : parts) {
        const QString item = part.trimmed();
        if (item.isEmpty()) continue;  // a stray comma
        TIdEMailAddressItem parsed;
        if (parseItem(item, parsed)) items.append(parsed);
        else if (refused.isEmpty()) refused = item;
    }
    if (items.isEmpty()) throw EIdException(IdConsts::NoValidAddress(text));
    if (!refused.isEmpty()) throw notPlain(refused);
    FItems = items;
}
