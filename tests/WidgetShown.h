#pragma once

#include <QRect>
#include <QWidget>

namespace zarno::checks {

// The part of w that shows inside clip, in clip's coordinates: every
// ancestor up to clip cuts it.
inline QRect shownRect(const QWidget* w, const QWidget* clip)
{
    if (!w->isVisible())
        return {};
    QRect r = w->rect();
    for (const QWidget* p = w; p && p != clip; p = p->parentWidget()) {
        r = r.translated(p->pos());
        if (!p->parentWidget())
            return {};
        r &= p->parentWidget()->rect();
    }
    return r;
}

inline bool wholeShown(const QWidget* w, const QWidget* clip)
{
    return shownRect(w, clip).size() == w->size();
}

} // namespace zarno::checks
