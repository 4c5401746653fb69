#include "compactor/ZARNOPAKW.h"

#include "platform/Dialogs.h"
#include "platform/ProgramStart.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace zarno::compactor {

namespace {

QRect pixels(int left, int top, int width, int height)
{
    return twips::toPixels(QRect(left, top, width, height));
}

} // namespace

ZARNOPAKW::ZARNOPAKW(ProgramSetup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("ZARNOPAKW"));
    setWindowTitle(m_setup.job == Job::Compact ? QStringLiteral("NVX compact database")
                                               : QStringLiteral("NVX database backup"));
    setFixedSize(twips::toPixels(QSize(5385, 2460)));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("LbLMsg"));
    m_message->setGeometry(pixels(60, 60, 5295, 1695));
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const QString captions[] = {QStringLiteral("&Restart NVX"), QStringLiteral("&Close")};
    const QRect places[] = {pixels(2160, 1920, 2235, 495), pixels(4440, 1920, 915, 495)};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(captions[i], this);
        button->setObjectName(QStringLiteral("CmdButton_%1").arg(i));
        button->setGeometry(places[i]);
        connect(button, &QPushButton::clicked, this, [this, i] { CmdButton_Click(i); });
        m_buttons[i] = button;
    }
}

ZARNOPAKW::~ZARNOPAKW() = default;

void ZARNOPAKW::Form_Load()
{
    if (m_loading)
        return;
    m_loading = true;
    setWindowState(Qt::WindowNoState);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
    show();

    // Nothing is touched before the user has seen this.
    dialogs::msgBox(
        QStringLiteral("Ensure that the NVX notice panel in the toolbar tray has been close!"),
        dialogs::vbInformation, QStringLiteral("Database backup"));
    waitBeforeWork();
    if (m_ended) {
        m_loading = false;
        return;
    }

    m_message->setText(progressText(m_setup.job));
    // The work keeps the window from taking clicks until it is done.
    for (QPushButton* button : m_buttons)
        button->setEnabled(false);
    m_message->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    m_outcome = runWork(m_setup.job, m_setup.dataFolder, m_setup.key, m_setup.hooks);
    m_workRan = true;
    m_message->setText(outcomeText(m_setup.job, m_outcome));
    for (QPushButton* button : m_buttons)
        button->setEnabled(true);
    m_loading = false;
}

// The window stays live while it waits: either button ends the wait, and
// the program, before any file has been touched.
void ZARNOPAKW::waitBeforeWork()
{
    if (m_setup.waitMs <= 0 || m_ended)
        return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &ZARNOPAKW::programEnded, &loop, &QEventLoop::quit);
    deadline.start(m_setup.waitMs);
    loop.exec();
}

void ZARNOPAKW::CmdButton_Click(int index)
{
    if (m_ended)
        return;
    if (index == 0) {
        StartFailure failure;
        if (!startProgram(m_setup.programFolder + QStringLiteral("/ZARNO"), {}, &failure)) {
            dialogs::msgBox(QStringLiteral("Could not complete the requested operation!"),
                            dialogs::vbCritical);
            return;
        }
        endProgram();
    } else if (index == 1) {
        endProgram();
    }
}

void ZARNOPAKW::endProgram()
{
    m_ended = true;
    hide();
    Q_EMIT programEnded();
}

void ZARNOPAKW::closeEvent(QCloseEvent* event)
{
    // While the work runs the window cannot go.
    if (!m_buttons[1]->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_ended)
        endProgram();
}

} // namespace zarno::compactor
