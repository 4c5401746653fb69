#include "tray/PopupPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace zarno::tray {

namespace {

struct Badge {
    QColor fill;
    QChar letter;
};

QPixmap drawBadge(const Badge& badge, QSize size, bool round)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(badge.fill.darker(160), 1));
    painter.setBrush(badge.fill);
    const qreal radius = std::min(area.width(), area.height()) / 4;
    if (round)
        painter.drawEllipse(area);
    else
        painter.drawRoundedRect(area, radius, radius);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::max(6, int(std::min(area.width(), area.height()) * 0.6)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, QString(badge.letter));
    return picture;
}

// A bell: the events reminder.
QPixmap drawBell(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal s = std::min(w, h * 0.9);
    const QPointF c(w / 2, h / 2);
    QPainterPath bell;
    bell.moveTo(c.x() - s * 0.40, c.y() + s * 0.30);
    bell.cubicTo(c.x() - s * 0.30, c.y() + s * 0.10, c.x() - s * 0.35, c.y() - s * 0.40, c.x(),
                 c.y() - s * 0.40);
    bell.cubicTo(c.x() + s * 0.35, c.y() - s * 0.40, c.x() + s * 0.30, c.y() + s * 0.10,
                 c.x() + s * 0.40, c.y() + s * 0.30);
    bell.closeSubpath();
    painter.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5));
    painter.setBrush(QColor(0xF0, 0xC0, 0x20));
    painter.drawPath(bell);
    painter.drawEllipse(QPointF(c.x(), c.y() + s * 0.38), s * 0.08, s * 0.08);
    return picture;
}

const std::array<Badge, 4> kCategories{{
    {QColor(0x2E, 0x6F, 0xC0), u'E'},
    {QColor(0x3C, 0x9A, 0x3C), u'T'},
    {QColor(0xC0, 0x7A, 0x1E), u'M'},
    {QColor(0xB0, 0x30, 0x80), u'A'},
}};

} // namespace

QIcon trayPicture()
{
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48})
        icon.addPixmap(drawBell(QSize(side, side)));
    return icon;
}

QPixmap categoryPicture(int index, QSize size)
{
    return drawBadge(kCategories.at(std::size_t(index)), size, false);
}

QPixmap noticePicture(int index, QSize size)
{
    if (index == 0)
        return drawBell(size);
    return drawBadge(kCategories.at(index == 1 ? 2 : 3), size, true);
}

} // namespace zarno::tray
