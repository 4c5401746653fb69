#include "platform/FocusScroll.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace zarno {

FocusScrollArea::FocusScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The fields scroll up and down only: the page takes the area's width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
}

void FocusScrollArea::setPage(QWidget* page)
{
    // A width of its own lets the page follow the area's width below the
    // width its controls would ask for.
    page->setMinimumWidth(1);
    setWidget(page);
}

void FocusScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The control that has the focus stays in view when the room changes.
    focusChanged(QApplication::focusWidget());
}

void FocusScrollArea::showWhole(QWidget* control)
{
    // The whole control, not only its text cursor; one taller than the
    // area shows from its top.
    const QRect r(control->mapTo(widget(), QPoint(0, 0)), control->size());
    const int margin = 4;
    const int halfHeight = std::min(r.height(), viewport()->height() - 2 * margin) / 2;
    ensureVisible(r.center().x(), r.top() + halfHeight, r.width() / 2 + margin,
                  halfHeight + margin);
}

void FocusScrollArea::focusChanged(QWidget* now)
{
    if (!now || !widget() || !widget()->isAncestorOf(now))
        return;
    // Once the page is laid out for the new focus (a scroll bar may come
    // or go with it).
    QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(now)] {
        if (target && widget() && widget()->isAncestorOf(target))
            showWhole(target);
    });
}

} // namespace zarno
