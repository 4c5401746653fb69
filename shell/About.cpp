#include "shell/About.h"

#include "platform/Dialogs.h"
#include "platform/ProgramStart.h"
#include "platform/Registry.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QtEndian>

namespace zarno::shell {

namespace {

// The value buffer the settings are read into, in characters.
constexpr int kValueBuffer = 1024;

QRect pixels(int left, int top, int width, int height)
{
    return twips::toPixels(QRect(left, top, width, height));
}

} // namespace

QString versionText(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    const auto part = [&parts](int i) {
        return i < parts.size() && !parts[i].isEmpty() ? parts[i] : QStringLiteral("0");
    };
    return QStringLiteral("Version %1.%2.%3").arg(part(0), part(1), part(3));
}

QString programVersion()
{
    return QStringLiteral(ZARNO_VERSION);
}

About::About(QWidget* parent) : ChildWindow(QStringLiteral("About"), Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("About ZARNO"));
    setFixedSize(twips::toPixels(QSize(4800, 2160)));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setGeometry(pixels(120, 120, 480, 480));
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("x-office-calendar"),
                                     style()->standardIcon(QStyle::SP_DesktopIcon))
                        .pixmap(32, 32));

    m_title = new QLabel(QStringLiteral("Application Title"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setGeometry(pixels(720, 120, 3960, 420));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    m_version = new QLabel(QStringLiteral("Version"), this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_version->setGeometry(pixels(720, 540, 3960, 255));

    auto* description =
        new QLabel(QStringLiteral("A personal organiser for each user of this computer."), this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setGeometry(pixels(720, 840, 3960, 700));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(pixels(120, 1590, 4560, 30));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(pixels(3300, 1710, 1380, 345));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &About::cmdOK_Click);

    auto* sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setGeometry(pixels(1740, 1710, 1440, 345));
    connect(sysInfo, &QPushButton::clicked, this, &About::cmdSysInfo_Click);
}

void About::Form_Load()
{
    m_version->setText(versionText(programVersion()));
    m_title->setText(QStringLiteral("ZARNO"));
}

void About::cmdOK_Click()
{
    WindowRegistry::unload(this);
}

void About::cmdSysInfo_Click()
{
    StartSysInfo();
}

void About::StartSysInfo()
{
    QString path;
    if (GetKeyValue(registry::HKEY_LOCAL_MACHINE,
                    QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path)) {
        // The path is started as it stands, without a test of its own.
        if (startProgram(path))
            return;
    } else if (GetKeyValue(registry::HKEY_LOCAL_MACHINE,
                           QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), path)) {
        const QString program = path + QStringLiteral("/MSINFO32.EXE");
        if (QFileInfo::exists(program) && startProgram(program))
            return;
    }
    // The box has no title of its own: the program's name stands there.
    dialogs::msgBox(QStringLiteral("System Information Is Unavailable At This Time"),
                    dialogs::vbOKOnly, QStringLiteral("ZARNO"));
}

bool About::GetKeyValue(quint32 root, const QString& keyName, const QString& valueName,
                        QString& value)
{
    if (!registry::hasKey(root, keyName)) {
        value.clear();
        return false;
    }
    const std::optional<registry::Value> read = registry::value(root, keyName, valueName);
    if (!read || read->data.size() > kValueBuffer) {
        value.clear();
        return false;
    }
    QByteArray data = read->data;
    if (data.endsWith('\0'))
        data.chop(1);
    if (read->type == registry::REG_SZ) {
        value = QString::fromUtf8(data);
    } else if (read->type == registry::REG_DWORD && read->data.size() >= 4) {
        // All four bytes, a trailing zero byte among them.
        value = QString::number(qFromLittleEndian<qint32>(read->data.constData()));
    }
    return true;
}

} // namespace zarno::shell
