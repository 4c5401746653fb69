#pragma once

#include <QString>
#include <QUrl>

namespace zarno {

// True when the desktop names a program for addresses of the scheme
// ("tel", "mailto"). Starting the desktop's opener proves nothing: it starts
// whether or not a program will take the address.
bool desktopHandlesScheme(const QString& scheme);

// Hands the address to the desktop; false when no program takes its scheme
// or the hand-over fails.
bool openDesktopUrl(const QUrl& url);

} // namespace zarno
