#pragma once

#include <QString>
#include <QTime>
#include <QUrl>
#include <QVariant>

namespace zarno::contacts {

// The list's text for the age of a last contact: "Never contacted", "Today",
// "Yesterday", "12 days ago", "Tomorrow", "5 days from now"; empty for a
// value that is neither that text nor a whole number.
QString dayText(const QVariant& daycount);

// The list's name cell: the name, or with company names the company, a
// carriage return, five blanks and the name.
QString listNameText(const QString& name, const QString& company, bool showCompany);

// The digits of a typed number, in their order; everything else is dropped.
QString MakeDialNumber(const QString& text);

// Results of a dial request.
inline constexpr long kDialRequested = 0;
inline constexpr long kDialNoDialer = -2;
inline constexpr long kDialQueueFull = -3;
inline constexpr long kDialInvalidNumber = -4;
// "Error while dialing number: " and the reason of a refused request.
QString dialErrorText(long result);

// The history notes of a placed call and a launched mail; the time reads
// "02:05PM".
QString phoneCallNote(const QString& numberAsTyped, const QTime& at);
QString emailNote(const QString& address, const QTime& at);

// "mailto:" and the address, percent-encoded whole: a "?", "&" or line break
// in it stays part of the address and never adds a header or a body.
QUrl mailtoUrl(const QString& address);
// "tel:" and the digits.
QUrl telUrl(const QString& digits);

} // namespace zarno::contacts
