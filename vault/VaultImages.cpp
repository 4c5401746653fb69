#include "vault/VaultImages.h"

#include <QIcon>
#include <QPainter>

namespace zarno::vault {

namespace {

constexpr int kSize = 16;

QPixmap standIn(QChar letter, const QColor& colour)
{
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, kSize - 2, kSize - 2);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QString(letter));
    return picture;
}

} // namespace

QPixmap vaultImage(VaultImage image)
{
    struct Design {
        const char* theme;
        QChar letter;
        QColor colour;
    };
    static const Design designs[] = {
        {"user-identity", u'U', QColor(0x2a, 0x6f, 0xb0)},
        {"dialog-password", u'P', QColor(0xb0, 0x5a, 0x2a)},
        {"input-mouse", u'>', QColor(0x50, 0x50, 0x50)},
        {"applications-internet", u'W', QColor(0x2a, 0x90, 0x50)},
    };
    const Design& d = designs[int(image)];
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(d.theme));
    if (!icon.isNull())
        return icon.pixmap(kSize, kSize);
    return standIn(d.letter, d.colour);
}

} // namespace zarno::vault
