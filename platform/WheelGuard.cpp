#include "platform/WheelGuard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QWheelEvent>

namespace zarno {

WheelGuard::WheelGuard(QAbstractScrollArea* area) : QObject(area), m_area(area) {}

void WheelGuard::install(QAbstractScrollArea* area)
{
    auto* guard = area->findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly);
    if (!guard)
        guard = new WheelGuard(area);
    QList<QWidget*> dropDowns;
    for (QComboBox* box : area->findChildren<QComboBox*>())
        dropDowns << box;
    for (QDateTimeEdit* picker : area->findChildren<QDateTimeEdit*>())
        dropDowns << picker;
    for (QWidget* w : dropDowns) {
        w->installEventFilter(guard); // once, however often it is asked
        if (w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    }
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()))
        return false;
    // A copy from here: handed on as sent, not as the mouse sent it.
    const auto* wheel = static_cast<QWheelEvent*>(event);
    QWidget* viewport = m_area->viewport();
    QWheelEvent onViewport(viewport->mapFromGlobal(wheel->globalPosition()),
                           wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                           wheel->source());
    QCoreApplication::sendEvent(viewport, &onViewport);
    return true;
}

} // namespace zarno
