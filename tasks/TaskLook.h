#pragma once

#include <QFont>

namespace zarno::tasks {

// The task windows' controls are placed for an 8-point sans-serif font.
inline QFont designFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

} // namespace zarno::tasks
