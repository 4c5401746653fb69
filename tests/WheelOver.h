#pragma once

// The mouse wheel as the mouse sends it: to the widget under the pointer,
// passed on to its parents while unhandled.
#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

// Notches of the wheel over a point of the widget (its centre unless
// given); below 0 scrolls down.
inline void wheelOver(QWidget* w, int notches, QPoint at = {-1, -1})
{
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    QWidget* target = w->childAt(at) ? w->childAt(at) : w;
    const QPointF local = target->mapFrom(w, at);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(target, &wheel);
}
