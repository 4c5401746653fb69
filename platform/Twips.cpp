#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace zarno::twips {

namespace {
const QScreen* orPrimary(const QScreen* screen)
{
    return screen ? screen : QGuiApplication::primaryScreen();
}

int perPixel(qreal dotsPerInch)
{
    if (dotsPerInch <= 0)
        return 15;
    return std::max(1, int(std::lround(perInch / dotsPerInch)));
}
} // namespace

int perPixelX(const QScreen* screen)
{
    const QScreen* s = orPrimary(screen);
    return perPixel(s ? s->logicalDotsPerInchX() : 96.0);
}

int perPixelY(const QScreen* screen)
{
    const QScreen* s = orPrimary(screen);
    return perPixel(s ? s->logicalDotsPerInchY() : 96.0);
}

QSize toPixels(QSize t, const QScreen* screen)
{
    return {toPixels(t.width(), perPixelX(screen)), toPixels(t.height(), perPixelY(screen))};
}

QRect toPixels(QRect t, const QScreen* screen)
{
    const int x = perPixelX(screen);
    const int y = perPixelY(screen);
    return {toPixels(t.left(), x), toPixels(t.top(), y), toPixels(t.width(), x),
            toPixels(t.height(), y)};
}

QSize fromPixels(QSize p, const QScreen* screen)
{
    return {fromPixels(p.width(), perPixelX(screen)), fromPixels(p.height(), perPixelY(screen))};
}

QRect fromPixels(QRect p, const QScreen* screen)
{
    const int x = perPixelX(screen);
    const int y = perPixelY(screen);
    return {fromPixels(p.left(), x), fromPixels(p.top(), y), fromPixels(p.width(), x),
            fromPixels(p.height(), y)};
}

QRect workArea(const QScreen* screen)
{
    const QScreen* s = orPrimary(screen);
    return s ? fromPixels(s->availableGeometry(), s) : QRect(0, 0, 15360, 11520);
}

QSize screenSize(const QScreen* screen)
{
    const QScreen* s = orPrimary(screen);
    return s ? fromPixels(s->geometry().size(), s) : QSize(15360, 11520);
}

} // namespace zarno::twips
