#include "shell/MainToolbarImages.h"

#include "platform/Toolbar.h"

#include <QIcon>
#include <QLayout>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace zarno::shell {

namespace {

struct ButtonImage {
    const char* themeName;
    // Shipped with the program for a theme that lacks the image.
    const char* fallback;
};

// By image index 1 to 8.
const ButtonImage kImages[] = {
    {"system-users", nullptr},
    {"x-office-calendar", nullptr},
    {"system-run", nullptr},
    {"task-due", nullptr},
    {"x-office-address-book", nullptr},
    {"mail-send-receive", nullptr},
    {"view-calendar-birthday", ":/images/shell/anniversary.png"},
    {"dialog-password", nullptr},
};

// The desktop names no icon theme outside a desktop session; the program
// then takes the one the set-up installs.
void ensureIconTheme()
{
    // Some platforms (the offscreen one among them) look nowhere but in
    // the program's own resources.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
        if (!paths.contains(dir))
            paths.append(dir);
    }
    QIcon::setThemeSearchPaths(paths);
    const QString name = QIcon::themeName();
    if (name.isEmpty() || name == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace

void applyMainToolbarLook(Toolbar& toolbar)
{
    ensureIconTheme();
    toolbar.setIconSize(QSize(16, 16));
    toolbar.setMovable(false);
    if (QLayout* layout = toolbar.layout()) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    QFont caption = toolbar.font();
    caption.setFamily(QStringLiteral("Arial"));
    caption.setPixelSize(9);
    for (int i = 1; i <= toolbar.buttonCount(); ++i) {
        QToolButton* button = toolbar.button(i);
        const int image = toolbar.imageIndex(i);
        if (image >= 1 && image <= int(std::size(kImages))) {
            const ButtonImage& b = kImages[image - 1];
            const QIcon shipped = b.fallback ? QIcon(QString::fromLatin1(b.fallback)) : QIcon();
            button->setIcon(QIcon::fromTheme(QString::fromLatin1(b.themeName), shipped));
        }
        button->setFont(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The style's own margins would leave room for five buttons only.
        const QFontMetrics metrics(caption);
        const int arrow =
            button->popupMode() == QToolButton::MenuButtonPopup
                ? button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button)
                : 0;
        const int text = metrics.horizontalAdvance(QString(button->text()).remove(u'&'));
        button->setFixedSize(std::max(text, toolbar.iconSize().width()) + 6 + arrow,
                             toolbar.iconSize().height() + metrics.height() + 5);
    }
}

} // namespace zarno::shell
