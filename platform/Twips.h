#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace zarno::twips {

constexpr int perInch = 1440;

// Twips per pixel of a screen (15 at 96 dots per inch); the primary screen
// when none is given.
int perPixelX(const QScreen* screen = nullptr);
int perPixelY(const QScreen* screen = nullptr);

inline int toPixels(int twips, int perPixel)
{
    return perPixel > 0 ? twips / perPixel : twips;
}
inline int fromPixels(int pixels, int perPixel)
{
    return pixels * perPixel;
}

QSize toPixels(QSize twips, const QScreen* screen = nullptr);
QRect toPixels(QRect twips, const QScreen* screen = nullptr);
QSize fromPixels(QSize pixels, const QScreen* screen = nullptr);
QRect fromPixels(QRect pixels, const QScreen* screen = nullptr);

// The screen's work area (without panels and docks), in twips.
QRect workArea(const QScreen* screen = nullptr);
QSize screenSize(const QScreen* screen = nullptr);

} // namespace zarno::twips
