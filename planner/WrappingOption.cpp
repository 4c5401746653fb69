#include "planner/WrappingOption.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace zarno::planner {

void WrappingOption::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_RadioButton, option);
    option.text = caption;
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
}

bool WrappingOption::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

} // namespace zarno::planner
