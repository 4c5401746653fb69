// The planner's list of the user's cities with their local times.
#include "planner/Calendar.h"

#include "core/DatabaseConnection.h"
#include "core/PrefsStore.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "planner/WorldClock.h"
#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "platform/VbFormat.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>

#include <algorithm>

namespace zarno::planner {

namespace {

const QColor kStripe(0xc0, 0xc0, 0xc0);
// 0xC0C000 in the programs' blue-green-red order.
const QColor kOtherDay(0x00, 0xc0, 0xc0);

// The time cell holds its date and time apart by a carriage return; the
// cell shows them as two lines.
class TwoLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.replace(u'\r', QChar::LineSeparator);
    }
};

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

void Calendar::SubLoadMyCities()
{
    m_cityGrid->setRows(0);
    m_cityGrid->setCols(3);
    m_cityGrid->setColWidthTwips(0, 1200);
    m_cityGrid->setColWidthTwips(1, 870);
    m_cityGrid->setColWidthTwips(2, 0);
    if (!m_cityGrid->itemDelegateForColumn(1))
        m_cityGrid->setItemDelegateForColumn(1, new TwoLineDelegate(m_cityGrid));
    m_cityGrid->verticalHeader()->setDefaultSectionSize(2 * m_cityGrid->fontMetrics().height() + 4);
    m_citiesMinute = QDateTime();
    if (!core::hasDatabase())
        return;
    std::vector<core::UserCity> cities;
    try {
        cities = core::PrefsStore(core::database()).userCities(core::app().gCurrentUserID);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error loading my city list!"));
        return;
    }
    const int first = m_cityGrid->rows();
    m_cityGrid->setRows(first + int(std::count_if(cities.begin(), cities.end(),
                                                  [](const auto& city) { return city.chosen; })));
    bool stripe = false;
    int row = first;
    for (const core::UserCity& city : cities) {
        if (!city.chosen)
            continue;
        m_cityGrid->setTextMatrix(row, 0, city.CityName);
        m_cityGrid->setTextMatrix(row, 2, QString::number(city.TimeZone, 'g', 10));
        if (stripe) {
            m_cityGrid->setCellBackColor(row, 0, kStripe);
            m_cityGrid->setCellBackColor(row, 1, kStripe);
        }
        stripe = !stripe;
        ++row;
    }
    if (m_cityGrid->rows() > 0)
        m_cityGrid->setTopRow(0);
    SubCalcMyCitiesTime();
}

void Calendar::SubCalcMyCitiesTime()
{
    const QDateTime now = Clock::instance().now();
    m_citiesMinute = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
    const double home = core::app().gHomeCityTimeOffset;
    for (int i = 0; i < m_cityGrid->rows(); ++i) {
        const double zone = vb::val(m_cityGrid->textMatrix(i, 2));
        const QDateTime local = cityTime(now, zone, home);
        m_cityGrid->setTextMatrix(i, 1, cityTimeText(local));
        if (QTableWidgetItem* cell = m_cityGrid->item(i, 1))
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
        m_cityGrid->setCellBackColor(i, 0, local.date() != now.date() ? kOtherDay : buttonFace());
    }
}

} // namespace zarno::planner
