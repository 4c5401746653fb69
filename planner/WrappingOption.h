#pragma once

#include <QRadioButton>

namespace zarno::planner {

// An option button whose caption wraps within its width, as the dialogs'
// two-line options need; the whole button takes the click.
class WrappingOption : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace zarno::planner
