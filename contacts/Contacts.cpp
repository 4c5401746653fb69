#include "contacts/Contacts.h"

#include "contacts/ContactRules.h"
#include "contacts/ContactStore.h"
#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace zarno::contacts {

namespace {

struct SortEntry {
    const char* caption;
    const char* key;
    const char* clause; // stored in gContactSortOrder
    ContactSort sort;
};
constexpr SortEntry kSortEntries[] = {
    {"Sort on &Full name", "Sort full", "Name", ContactSort::FullName},
    {"Sort &Left", "Sort left", "LeftName", ContactSort::Left},
    {"Sort &Right", "Sort right", "RightName", ContactSort::Right},
    {"Sort contact days [Asc]", "Days Asc", "DaysSince ASC", ContactSort::DaysAsc},
    {"Sort contact days [Desc]", "Days Desc", "DaysSince DESC", ContactSort::DaysDesc},
};
const QString kShowCompanyKey = QStringLiteral("Show company");

ContactSort sortOf(const QString& clause)
{
    for (const SortEntry& entry : kSortEntries) {
        if (clause == QLatin1String(entry.clause))
            return entry.sort;
    }
    return ContactSort::FullName;
}

// The name cell holds the company and the name split by a carriage return;
// it shows them on two lines.
class TwoLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        QString text = QStyledItemDelegate::displayText(value, locale);
        return text.replace(u'\r', QChar::LineSeparator);
    }
};

int px(int twipsValue)
{
    return twips::toPixels(twipsValue, twips::perPixelY());
}

} // namespace

Contacts::Contacts(QWidget* parent) : ChildWindow(QStringLiteral("Contacts"), Kind::List, parent)
{
    setWindowTitle(QStringLiteral("Contacts"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* searchRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_dropList = new QComboBox(this);
    m_dropList->setObjectName(QStringLiteral("DropList"));
    for (const QString& name : searchFieldNames())
        m_dropList->addItem(name);
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("ContactSearchText"));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("Button"));
    m_button->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    if (m_button->icon().isNull())
        m_button->setText(QStringLiteral("Go"));
    m_button->setToolTip(QStringLiteral("Search"));
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Search"), QStringLiteral("Search"), 1);
    for (const SortEntry& entry : kSortEntries) {
        m_toolbar->addMenuEntry(1, QString::fromLatin1(entry.caption),
                                QString::fromLatin1(entry.key));
        if (entry.sort == ContactSort::Right || entry.sort == ContactSort::DaysDesc)
            m_toolbar->addMenuEntry(1, QStringLiteral("-"));
    }
    m_toolbar->addMenuEntry(1, QStringLiteral("Show company names"), kShowCompanyKey);
    searchRow->addWidget(label);
    searchRow->addWidget(m_dropList);
    searchRow->addWidget(m_searchText, 1);
    searchRow->addWidget(m_button);
    searchRow->addWidget(m_toolbar);
    layout->addLayout(searchRow);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setCols(3);
    m_grid->setRows(0);
    m_grid->setFixedRows(0);
    m_grid->setFixedCols(0);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->viewport()->installEventFilter(this);
    m_grid->setItemDelegateForColumn(1, new TwoLineDelegate(m_grid));
    layout->addWidget(m_grid, 1);

    m_rowMarker = new QLabel(this);
    m_rowMarker->setObjectName(QStringLiteral("RowMarker"));
    m_rowMarker->setFixedHeight(2);
    m_rowMarker->setStyleSheet(QStringLiteral("background-color: palette(highlight);"));
    m_rowMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rowMarker->hide();

    // The window sees its keys before its controls do.
    for (QWidget* w : std::initializer_list<QWidget*>{m_dropList, m_searchText, m_grid})
        w->installEventFilter(this);

    connect(m_dropList, &QComboBox::activated, this, [this] { DropList_Click(); });
    connect(m_button, &QToolButton::clicked, this, &Contacts::Button_Click);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });
    connect(m_toolbar, &Toolbar::buttonMenuClicked, this,
            [this](int, QAction* entry) { Toolbar_ButtonMenuClick(Toolbar::entryKey(entry)); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { Grid_DblClick(); });
    connect(m_grid, &FlexGrid::selChange, this, &Contacts::Grid_SelChange);
    connect(m_grid, &FlexGrid::scrolled, this, &Contacts::Grid_Scroll);
    resize(twips::toPixels(QSize(4890, 2750)));
}

void Contacts::Form_Load()
{
    // Selecting the first field raises the chooser's click, which loads.
    m_dropList->setCurrentIndex(0);
    DropList_Click();
}

void Contacts::DropList_Click()
{
    SubLoadList();
}

void Contacts::Button_Click()
{
    SubLoadList();
}

void Contacts::Toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Search"))
        SubLoadList();
}

void Contacts::Toolbar_ButtonMenuClick(const QString& key)
{
    auto& g = core::app();
    for (const SortEntry& entry : kSortEntries) {
        if (key == QLatin1String(entry.key))
            g.gContactSortOrder = QString::fromLatin1(entry.clause);
    }
    if (key == kShowCompanyKey) {
        g.gShowCompany = !g.gShowCompany;
        if (QAction* action = m_toolbar->menuEntry(1, kShowCompanyKey))
            action->setText(g.gShowCompany ? QStringLiteral("Hide company names")
                                           : QStringLiteral("Show company names"));
    }
    SubLoadList();
}

void Contacts::SubLoadList()
{
    auto& g = core::app();
    m_grid->clearRows();
    m_grid->setRows(0);
    m_grid->setColWidthTwips(0, 0);
    m_grid->setColWidthTwips(1, 3300);
    m_grid->setColWidthTwips(2, 1550);
    m_grid->setWordWrap(g.gShowCompany);
    m_grid->verticalHeader()->setMinimumSectionSize(px(g.gShowCompany ? 580 : 290));
    m_grid->verticalHeader()->setDefaultSectionSize(px(g.gShowCompany ? 580 : 290));
    m_rowMarker->hide();

    if (g.gContactSortOrder.isEmpty())
        g.gContactSortOrder = QStringLiteral("Name");
    ContactListQuery query;
    query.field = SearchField(std::clamp(m_dropList->currentIndex(), 0, kSearchFieldCount - 1));
    query.text = m_searchText->text();
    query.sort = sortOf(g.gContactSortOrder);
    query.showCompany = g.gShowCompany;
    std::vector<ContactListRow> rows;
    try {
        rows = ContactStore(core::database()).list(g.gCurrentUserID, query);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error loading contact list!"));
        Grid_SelChange();
        return;
    }
    m_grid->setRows(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const ContactListRow& row = rows[size_t(r)];
        m_grid->setTextMatrix(r, 0, QString::number(row.ContactID));
        m_grid->setTextMatrix(r, 1, listNameText(row.Name, row.Company, g.gShowCompany));
        m_grid->setTextMatrix(r, 2, dayText(row.Daycount));
        if (QTableWidgetItem* item = m_grid->item(r, 2))
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    core::SubSelectGridRow(*m_grid, 0, g.gCurrentContactID, 1, 2, true, false);
    Grid_Scroll();
    Grid_SelChange();
}

void Contacts::Form_KeyDown(int key)
{
    if (key == Qt::Key_Up) {
        core::SubShowChildWindow(this, false, false);
    } else if (key == Qt::Key_Down) {
        core::SubShowChildWindow(this, false, false);
        m_grid->setFocus();
    }
}

void Contacts::Grid_DblClick()
{
    if (m_grid->row() < 0 || m_grid->rows() < 1)
        return;
    core::app().gCurrentContactID = m_grid->textMatrix(m_grid->row(), 0).toLongLong();
    core::SubShowChildWindow(core::loadChild(QStringLiteral("ContactRecP")), false, true);
}

void Contacts::Grid_MouseDown(Qt::MouseButton button)
{
    if (core::app().gStretch && button == Qt::RightButton)
        core::SubShowChildWindow(this, false, false);
}

void Contacts::Grid_MouseMove(Qt::MouseButtons buttons, int rowUnderMouse)
{
    if (m_grid->rows() >= 1 && (buttons & Qt::LeftButton) && rowUnderMouse >= 0)
        m_grid->setRow(rowUnderMouse);
    if (core::app().gStretch) {
        if (core::MainFrame* frame = core::MainFrame::instance())
            frame->setStatusMessage(QStringLiteral("Right mouse click to close propery window"));
    }
}

void Contacts::Grid_SelChange()
{
    placeMarker(false);
}

void Contacts::Grid_Scroll()
{
    placeMarker(true);
}

void Contacts::placeMarker(bool followVisibility)
{
    const int row = m_grid->row();
    if (row < 0 || m_grid->rows() < 1 || (followVisibility && !m_grid->isVisible()))
        return;
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 1));
    const QRect view = m_grid->viewport()->rect();
    const bool rowVisible = cell.isValid() && view.intersects(cell);
    // A row cut off by the list's lower edge has its bar on the lowest part
    // that shows, not below the list.
    const int bottom = rowVisible ? std::min(cell.bottom(), view.bottom()) : cell.bottom();
    const QPoint origin = m_grid->viewport()->mapTo(this, QPoint(0, 0));
    m_rowMarker->setGeometry(m_grid->x(), origin.y() + bottom - 1,
                             m_grid->width() - m_grid->verticalScrollBar()->sizeHint().width(), 2);
    m_rowMarker->setVisible(followVisibility ? rowVisible : true);
    m_rowMarker->raise();
}

bool Contacts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_searchText && key->text() == QLatin1String("'")) {
            dialogs::beep();
            return true;
        }
        Form_KeyDown(key->key());
    } else if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            Grid_MouseDown(static_cast<QMouseEvent*>(event)->button());
        else if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            Grid_MouseMove(mouse->buttons(), m_grid->rowAt(int(mouse->position().y())));
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void Contacts::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    placeMarker(true);
}

} // namespace zarno::contacts
