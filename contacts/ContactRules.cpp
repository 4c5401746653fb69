#include "contacts/ContactRules.h"

#include "platform/VbFormat.h"

namespace zarno::contacts {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kNever = QStringLiteral("Never contacted");
} // namespace

QString dayText(const QVariant& daycount)
{
    if (daycount.typeId() == QMetaType::QString) {
        const QString text = daycount.toString();
        if (text == kNever)
            return text;
    }
    bool whole = false;
    const qint64 days = daycount.toLongLong(&whole);
    if (!whole || daycount.isNull())
        return {};
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Yesterday");
    if (days > 1)
        return QString::number(days) + QStringLiteral(" days ago");
    if (days == -1)
        return QStringLiteral("Tomorrow");
    return QString::number(-days) + QStringLiteral(" days from now");
}

QString listNameText(const QString& name, const QString& company, bool showCompany)
{
    return showCompany ? company + QStringLiteral("\r     ") + name : name;
}

QString MakeDialNumber(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

QString dialErrorText(long result)
{
    QString reason;
    switch (result) {
    case kDialNoDialer:
        reason = QStringLiteral("No dialing application is availabe or could not be started.");
        break;
    case kDialQueueFull:
        reason = QStringLiteral("The dialing queue is full.");
        break;
    case kDialInvalidNumber:
        reason = QStringLiteral("Invalid phone number.");
        break;
    default:
        reason = QStringLiteral("Unknown error.");
        break;
    }
    return QStringLiteral("Error while dialing number: ") + reason;
}

QString phoneCallNote(const QString& numberAsTyped, const QTime& at)
{
    return QStringLiteral("Phone call placed to:") + kCrLf + numberAsTyped + kCrLf +
           QStringLiteral("at ") + vb::format(at, QStringLiteral("hh:mmAM/Pm"));
}

QString emailNote(const QString& address, const QTime& at)
{
    return QStringLiteral("Email send to:") + kCrLf + address + kCrLf + QStringLiteral("at ") +
           vb::format(at, QStringLiteral("hh:mmAm/Pm"));
}

QUrl mailtoUrl(const QString& address)
{
    return QUrl::fromEncoded(QByteArray("mailto:") + QUrl::toPercentEncoding(address, "@+"),
                             QUrl::StrictMode);
}

QUrl telUrl(const QString& digits)
{
    return QUrl(QStringLiteral("tel:") + digits, QUrl::StrictMode);
}

} // namespace zarno::contacts
