#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The panel's pictures, drawn rather than shipped.
namespace zarno::tray {

// The notification-area icon.
QIcon trayPicture();
// The category images: 0 events, 1 tasks, 2 mail, 3 anniversaries.
QPixmap categoryPicture(int index, QSize size);
// The notification strip's pictures: 0 events, 1 mail, 2 anniversaries.
QPixmap noticePicture(int index, QSize size);

} // namespace zarno::tray
