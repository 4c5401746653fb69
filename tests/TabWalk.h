#pragma once

// Tab pressed as the keyboard sends it: to the widget with the focus.
#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

inline QString tabName(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The object names (or, without one, the classes) of the widgets Tab reaches from start, start
// first, until the focus comes back to start or leaves for a widget outside within; empty when
// start cannot take the focus. A widget that takes several Tabs (a date's sections) is named once.
inline QStringList tabWalk(QWidget* start, QWidget* within, int limit = 80)
{
    within->activateWindow();
    start->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([start] { return start->hasFocus(); }))
        return {};
    QStringList names{tabName(start)};
    QWidget* last = start;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start || !within->isAncestorOf(now))
            break;
        if (now != last)
            names << tabName(now);
        last = now;
    }
    return names;
}
