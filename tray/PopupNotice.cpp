// The notice panel's timer, its acknowledgement and the category images.
#include "tray/ClickLabel.h"
#include "tray/Popup.h"

#include "platform/Clock.h"
#include "platform/FlexGrid.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace zarno::tray {

namespace {

const QColor kHighlighted(0xFF, 0xFF, 0xC0);

} // namespace

void Popup::Timer_Timer()
{
    const TickPlan plan = planTick(Clock::instance().now(), m_mailSeconds, m_state.gMailInterval);
    m_mailSeconds = plan.mailSeconds;
    if (plan.reload) {
        SubGetEvents();
        SubGetTasks();
        SubGetAnniversary();
    }
    if (plan.checkMail)
        SubCheckNewMail(false);

    const TickNotice notice = noticeAfterTick(m_state.notice);
    m_info[2]->setText(notice.mailLine);
    m_state.notice.gNewMailFlag = notice.newMailFlag;
    if (!notice.raise)
        return;
    // Back to the narrow panel, its left edge where the current width put it.
    setLeft(rightAlignedLeft(screenTwips().width(), m_twips.width()));
    setWindowWidth(m_savedWidth);
    for (std::size_t i = 0; i < m_noticeImage.size(); ++i)
        m_noticeImage[i]->setVisible(notice.noticeImages[i]);
    if (!isVisible())
        slideUp();
    m_notification->setGeometry(pixels(60, 60, 3975, 1635));
    m_notification->show();
    m_notification->raise();
}

void Popup::CmdButton_Click()
{
    const ViewPanelResult result = viewPanel(m_state.notice);
    if (result.widenToEvents) {
        m_grid[0]->raise();
        setWindowWidth(kEventsWidth);
        setLeft(rightAlignedLeft(screenTwips().width(), m_twips.width()));
    } else {
        setWindowWidth(m_savedWidth);
    }
    m_state.notice = result.state;
    m_notification->hide();
}

void Popup::PopImage_Click(int index)
{
    m_grid[std::size_t(index)]->raise();
    const ImageClickResult result =
        popImageClick(index, m_selectedImage, m_twips.width(), m_savedWidth);
    m_selectedImage = result.selectedImage;
    if (result.mailDisplayVisible)
        m_mailDisplayType->setVisible(*result.mailDisplayVisible);
    switch (result.resize) {
    case ImageClickResult::Resize::Widen:
        widen();
        break;
    case ImageClickResult::Resize::Collapse:
        collapse();
        break;
    case ImageClickResult::Resize::None:
        placeAtCorner();
        break;
    }
}

// A refresh reloads everything but acknowledges nothing.
void Popup::CmdRefresh_Click()
{
    SubGetUser();
    if (m_ended)
        return;
    SubGetTasks();
    SubGetEvents();
    SubGetAnniversary();
    SubCheckNewMail();
}

void Popup::Form_KeyDown(int key)
{
    if (key == Qt::Key_F5)
        CmdRefresh_Click();
}

void Popup::keyPressEvent(QKeyEvent* event)
{
    Form_KeyDown(event->key());
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- hover

void Popup::paintLines(int highlighted)
{
    for (std::size_t i = 0; i < m_info.size(); ++i) {
        QPalette palette = m_info[i]->palette();
        palette.setColor(QPalette::Window, int(i) == highlighted
                                               ? kHighlighted
                                               : this->palette().color(QPalette::Button));
        m_info[i]->setPalette(palette);
    }
}

void Popup::LbLInfo_MouseMove(int index)
{
    activateWindow();
    paintLines(index);
}

void Popup::PopImage_MouseMove(int index)
{
    paintLines(index);
}

// The events list follows the pointer, so that a double-click opens the
// row under it.
void Popup::Grid_MouseMove(int index, int mouseRow)
{
    if (index != 0)
        return;
    FlexGrid* events = m_grid[0];
    if (mouseRow < 0 || events->row() == mouseRow)
        return;
    events->setRow(mouseRow);
    events->setCol(0);
    events->setColSel(2);
}

bool Popup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return QWidget::eventFilter(watched, event);
    for (std::size_t i = 0; i < m_info.size(); ++i) {
        if (watched == m_info[i])
            LbLInfo_MouseMove(int(i));
        else if (watched == m_popImage[i])
            PopImage_MouseMove(int(i));
        else if (watched == m_grid[i]->viewport())
            Grid_MouseMove(int(i), m_grid[i]->rowAt(
                                       static_cast<QMouseEvent*>(event)->position().toPoint().y()));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarno::tray
