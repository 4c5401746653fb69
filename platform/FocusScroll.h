#pragma once

#include <QScrollArea>

namespace zarno {

// A frameless scroll area for a window's fields: it scrolls when the
// window is given less room than the fields need, and brings the control
// that takes the focus into view however the focus got there.
class FocusScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FocusScrollArea(QWidget* parent = nullptr);

    // The page takes the area's width and keeps the height its controls
    // ask for; with less room it scrolls up and down.
    void setPage(QWidget* page);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void focusChanged(QWidget* now);
    void showWhole(QWidget* control);
};

} // namespace zarno
