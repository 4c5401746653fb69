// The panel's controls at their design places, and the window's moves on
// the screen.
#include "tray/ClickLabel.h"
#include "tray/EventsLine.h"
#include "tray/Popup.h"
#include "tray/PopupPictures.h"

#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

namespace zarno::tray {

namespace {

// The narrow panel's design size.
constexpr int kDesignWidth = 4095;
constexpr int kDesignHeight = 1755;

// How long the moves take. The slides are there to be seen, not waited for.
constexpr int kSlideMs = 300;
constexpr int kSweepMs = 250;

const std::array<const char*, 4> kLineCaptions{"Events", "Tasks", "Mail", "Anniversaries"};

void setBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

QRect Popup::pixels(int left, int top, int width, int height) const
{
    return twips::toPixels(QRect(left, top, width, height), screen());
}

void Popup::buildForm()
{
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("LbLHeadding"));
    QFont bold = small;
    bold.setBold(true);
    m_heading->setFont(bold);
    m_heading->setGeometry(pixels(60, 60, 3615, 255));

    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("CmdRefresh"));
    m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_refresh->setToolTip(QStringLiteral("Refresh"));
    m_refresh->setAutoRaise(true);
    m_refresh->setGeometry(pixels(3720, 60, 315, 315));
    connect(m_refresh, &QToolButton::clicked, this, &Popup::CmdRefresh_Click);

    buildNoticeArea();
    buildNotificationPanel();
    buildErrorPanel();
    setDesignCaptions();
}

void Popup::buildNoticeArea()
{
    m_lines = new QFrame(this);
    m_lines->setObjectName(QStringLiteral("Picture1"));
    m_lines->setFrameShape(QFrame::StyledPanel);
    m_lines->setGeometry(pixels(60, 420, 3975, 1275));

    for (int i = 0; i < 4; ++i) {
        const int top = 60 + 300 * i;
        auto* image = new ClickLabel(m_lines);
        image->setObjectName(QStringLiteral("PopImage%1").arg(i));
        image->setGeometry(pixels(60, top, 240, 240));
        image->setPixmap(categoryPicture(i, image->size()));
        image->setMouseTracking(true);
        image->installEventFilter(this);
        connect(image, &ClickLabel::clicked, this, [this, i] { PopImage_Click(i); });
        m_popImage[std::size_t(i)] = image;

        auto* line = new ClickLabel(m_lines);
        line->setObjectName(QStringLiteral("LbLInfo%1").arg(i));
        line->setGeometry(pixels(360, top, 3495, 255));
        line->setAutoFillBackground(true);
        line->setCursor(Qt::PointingHandCursor);
        line->setMouseTracking(true);
        line->installEventFilter(this);
        connect(line, &ClickLabel::clicked, this, [this, i] { LbLInfo_Click(i); });
        m_info[std::size_t(i)] = line;

        auto* grid = new FlexGrid(this);
        grid->setObjectName(QStringLiteral("Grid%1").arg(i));
        grid->setGeometry(pixels(4080, 420, 4455, 1275));
        grid->setCols(0);
        grid->viewport()->installEventFilter(this);
        m_grid[std::size_t(i)] = grid;
        connect(grid, &FlexGrid::cellDoubleClicked, this, [this, i] { Grid_DblClick(i); });
    }
    // Nothing of the design shows it yet; the anniversaries line keeps room
    // for it.
    m_bell = new QLabel(m_lines);
    m_bell->setObjectName(QStringLiteral("BellPicture"));
    m_bell->setGeometry(pixels(360, 960, 240, 240));
    m_bell->setPixmap(noticePicture(0, m_bell->size()));
    m_bell->hide();

    m_mailDisplayType = new QLabel(this);
    m_mailDisplayType->setObjectName(QStringLiteral("MailDisplayType"));
    m_mailDisplayType->setGeometry(pixels(4140, 120, 4335, 195));
    m_mailDisplayType->hide();
    paintLines(-1);
}

void Popup::buildNotificationPanel()
{
    m_notification = new QFrame(this);
    m_notification->setObjectName(QStringLiteral("NotificationPanel"));
    m_notification->setFrameShape(QFrame::Panel);
    m_notification->setFrameShadow(QFrame::Raised);
    setBackground(m_notification, QColor(0x1F, 0x4E, 0x8C));
    m_notification->setGeometry(pixels(60, 1920, 3975, 1635));
    m_notification->hide();

    const std::array<QRect, 3> places{pixels(120, 180, 1275, 1155), pixels(60, 240, 915, 615),
                                      pixels(720, 900, 915, 615)};
    for (int i = 0; i < 3; ++i) {
        auto* image = new QLabel(m_notification);
        image->setObjectName(QStringLiteral("NoticeImage%1").arg(i));
        image->setGeometry(places[std::size_t(i)]);
        image->setPixmap(noticePicture(i, image->size()));
        image->hide();
        m_noticeImage[std::size_t(i)] = image;
    }
    // A shadowed caption: the white text stands 10 twips up and left of its
    // dark copy.
    const std::array<QRect, 2> textPlaces{pixels(1630, 190, 2115, 795),
                                          pixels(1620, 180, 2115, 795)};
    for (int i = 0; i < 2; ++i) {
        auto* text = new QLabel(QStringLiteral("Please check your info panel"), m_notification);
        text->setObjectName(QStringLiteral("Label1_%1").arg(i));
        text->setGeometry(textPlaces[std::size_t(i)]);
        text->setWordWrap(true);
        QFont big = font();
        big.setPixelSize(14);
        big.setBold(true);
        text->setFont(big);
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, i == 1 ? Qt::white : QColor(0x10, 0x10, 0x10));
        text->setPalette(palette);
        m_noticeText[std::size_t(i)] = text;
    }
    m_viewPanel = new QPushButton(QStringLiteral("&View panel"), m_notification);
    m_viewPanel->setObjectName(QStringLiteral("CmdButton"));
    m_viewPanel->setGeometry(pixels(1920, 1080, 1575, 375));
    connect(m_viewPanel, &QPushButton::clicked, this, &Popup::CmdButton_Click);
}

void Popup::buildErrorPanel()
{
    m_errorPanel = new QFrame(this);
    m_errorPanel->setObjectName(QStringLiteral("ErrorPanel"));
    m_errorPanel->setFrameShape(QFrame::Panel);
    m_errorPanel->setFrameShadow(QFrame::Raised);
    setBackground(m_errorPanel, QColor(0xFF, 0xF0, 0xE8));
    m_errorPanel->setGeometry(pixels(60, 60, 3975, 1635));
    m_errorPanel->hide();
    const std::array<QRect, 3> places{pixels(180, 60, 3615, 255), pixels(180, 360, 3615, 255),
                                      pixels(180, 660, 3615, 495)};
    for (int i = 0; i < 3; ++i) {
        auto* value = new QLabel(m_errorPanel);
        value->setObjectName(QStringLiteral("ErrorVal%1").arg(i));
        value->setGeometry(places[std::size_t(i)]);
        value->setWordWrap(i == 2);
        m_errorVal[std::size_t(i)] = value;
    }
    m_hideError = new QPushButton(QStringLiteral("&Close"), m_errorPanel);
    m_hideError->setObjectName(QStringLiteral("BtnHideError"));
    m_hideError->setGeometry(pixels(3120, 1200, 675, 315));
    connect(m_hideError, &QPushButton::clicked, this, &Popup::BtnHideError_Click);
}

// What the panel shows before any user is known.
void Popup::setDesignCaptions()
{
    m_heading->setText(QStringLiteral("NVX info"));
    for (std::size_t i = 0; i < m_info.size(); ++i)
        m_info[i]->setText(QString::fromLatin1(kLineCaptions[i]));
    for (FlexGrid* grid : m_grid)
        grid->setRows(0);
    m_mailDisplayType->clear();
}

// ------------------------------------------------------------- placement

QSize Popup::screenTwips() const
{
    return twips::screenSize(screen());
}

void Popup::applyGeometry()
{
    setGeometry(twips::toPixels(m_twips, screen()));
}

void Popup::setLeft(int twipsLeft)
{
    m_twips.moveLeft(twipsLeft);
    applyGeometry();
}

void Popup::setTop(int twipsTop)
{
    m_twips.moveTop(twipsTop);
    applyGeometry();
}

// The refresh button keeps to the right edge of whatever width is set.
void Popup::setWindowWidth(int twipsWidth)
{
    m_twips.setWidth(twipsWidth);
    applyGeometry();
    m_refresh->setGeometry(pixels(twipsWidth - 315 - 100, 60, 315, 315));
}

void Popup::placeAtCorner()
{
    const QSize screen = screenTwips();
    m_twips.moveTop(bottomAlignedTop(screen.height(), m_twips.height()));
    m_twips.moveLeft(rightAlignedLeft(screen.width(), m_twips.width()));
    applyGeometry();
}

QVariantAnimation* Popup::animate(int from, int to, int durationMs, std::function<void(int)> step)
{
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(durationMs);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [step = std::move(step)](const QVariant& value) { step(value.toInt()); });
    return animation;
}

void Popup::slideUp()
{
    if (m_slide)
        m_slide->stop();
    m_slidingDown = false;
    const QSize screen = screenTwips();
    setTop(screen.height());
    show();
    m_slide = animate(screen.height(), shownTop(screen.height(), m_twips.height()), kSlideMs,
                      [this](int top) { setTop(top); });
    m_slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void Popup::slideDown()
{
    if (m_slide)
        m_slide->stop();
    const QSize screen = screenTwips();
    m_slidingDown = true;
    m_slide = animate(slideDownStart(screen.height(), m_twips.height()),
                      hiddenTop(screen.height(), m_twips.height()), kSlideMs,
                      [this](int top) { setTop(top); });
    connect(m_slide, &QAbstractAnimation::finished, this, [this] {
        m_slidingDown = false;
        hide();
    });
    m_slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// The lists open to the left, the right edge staying put.
void Popup::widen()
{
    if (m_sweep)
        m_sweep->stop();
    const int screenWidth = screenTwips().width();
    m_sweep =
        animate(m_savedWidth, widenedWidth(m_savedWidth), kSweepMs, [this, screenWidth](int width) {
            m_twips.moveLeft(rightAlignedLeft(screenWidth, width));
            setWindowWidth(width);
        });
    connect(m_sweep, &QAbstractAnimation::finished, this, &Popup::placeAtCorner);
    m_sweep->start(QAbstractAnimation::DeleteWhenStopped);
}

// The wide panel slides right until only the narrow part is left on the
// screen, then narrows.
void Popup::collapse()
{
    if (m_sweep)
        m_sweep->stop();
    const int from = m_twips.left();
    m_sweep = animate(from, collapsedLeft(from, screenTwips().width(), m_savedWidth), kSweepMs,
                      [this](int left) { setLeft(left); });
    connect(m_sweep, &QAbstractAnimation::finished, this, [this] {
        setWindowWidth(m_savedWidth);
        placeAtCorner();
    });
    m_sweep->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace zarno::tray
