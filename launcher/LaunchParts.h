#pragma once

// Pieces of the launcher window shared by its source files.

#include "core/ProgramVariables.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

namespace zarno::launcher::parts {

inline int px(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelY());
}

inline int tw(int pixels)
{
    return twips::fromPixels(pixels, twips::perPixelY());
}

inline int pxX(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelX());
}

inline QPixmap themePixmap(const QString& name, const QString& fallback,
                           QStyle::StandardPixmap standard = QStyle::SP_FileIcon)
{
    QIcon icon = QIcon::fromTheme(name, QIcon::fromTheme(fallback));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(standard);
    return icon.pixmap(16, 16);
}

inline qint64 currentUser()
{
    return core::app().gCurrentUserID;
}

} // namespace zarno::launcher::parts
