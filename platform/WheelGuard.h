#pragma once

#include <QObject>

class QAbstractScrollArea;

namespace zarno {

// In a part of a window that scrolls, the mouse wheel over a drop-down (a
// list box or a date picker) scrolls the part and leaves the value alone,
// unless that drop-down has the focus. A click or Tab still gives it the
// focus; the wheel alone no longer does.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Guards the drop-downs the area holds now: call it once its page is
    // filled, and again for drop-downs added later.
    static void install(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QAbstractScrollArea* area);
    QAbstractScrollArea* m_area;
};

} // namespace zarno
