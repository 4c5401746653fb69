#include "tray/LinkTexts.h"

#include "platform/VbFormat.h"

#include <cmath>
#include <limits>

namespace zarno::tray {

LinkMessage parseLinkText(const QString& text)
{
    const double value = vb::val(text);
    if (value < 0)
        return {value == -1 ? LinkMessage::Kind::MainClosed : LinkMessage::Kind::Ignored, 0};
    // Halves go to the even neighbour, as the number is rounded into the
    // user id: 2.5 is user 2, 3.5 user 4.
    const double rounded = std::nearbyint(value);
    if (rounded > double(std::numeric_limits<qint32>::max()))
        return {LinkMessage::Kind::Ignored, 0};
    if (rounded == 0)
        return {LinkMessage::Kind::Quit, 0};
    return {LinkMessage::Kind::UserId, qint32(rounded)};
}

QString eventsRequest(const QString& date, int row)
{
    if (date.isEmpty())
        return QStringLiteral("M0");
    return QStringLiteral("M0") + date + vb::format(row, QStringLiteral("000"));
}

QString windowRequest(int line)
{
    return QStringLiteral("M") + QString::number(line);
}

} // namespace zarno::tray
