#pragma once

// Pieces of the planner window shared by its source files.

#include "platform/Twips.h"

#include <QRectF>
#include <QWidget>

#include <cmath>
#include <vector>

namespace zarno::planner {

namespace design {

// Designed places, in twips.
constexpr int kClientWidth = 4875;
constexpr int kClientHeight = 2730;
constexpr int kMonthViewTop = 360;
constexpr int kMonthViewWidth = 2730;
constexpr int kMonthViewHeight = 2370;
constexpr int kTodayHeight = 270;
constexpr int kPanelsLeft = 2730;
// The panels right of the month end at the window's right edge.
constexpr int kPanelsRoom = kClientWidth - kPanelsLeft;
constexpr int kFrameWidth = 5625;
constexpr int kCompactTop = 375;
constexpr int kCompactFrameHeight = 2340;
constexpr int kTallPlannerTop = 2800;
constexpr int kEventFrameLeft = 30;
constexpr int kClockWidth = 2145;
constexpr int kClockHeight = 375;
constexpr int kCompactWindowHeight = 2760;
constexpr int kTallHeightGap = 750;
constexpr int kHourlineLeft = 30;
constexpr int kHourlineRight = 5000;

constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;

// The two columns of the layout table.
struct LayoutSizes {
    int eventFrameWidth;
    int gridWidth;
    int rowHeightMin;
    int gridFontSize;
    int timeColumnWidth;
    int panelLeft;
    int panelWidth;
    int labelFontSize;
};
constexpr LayoutSizes kTall{4810, 4810, 225, 7, 630, 620, 3820, 8};
constexpr LayoutSizes kCompact{2085, 2080, 180, 5, 550, 540, 1275, 6};

} // namespace design

// Twips to whole pixels, rounded.
inline int pixelsY(double twips)
{
    return int(std::lround(twips / twips::perPixelY()));
}

inline int pixelsX(double twips)
{
    return int(std::lround(twips / twips::perPixelX()));
}

// The surface laid over the day grid that carries the hour lines and the
// event labels; its rows line up with the grid's rows.
class HourlinePanel : public QWidget {
public:
    explicit HourlinePanel(const std::vector<double>& hourlineY, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const std::vector<double>& m_hourlineY;
};

// Places a control at a rectangle given in twips; edges are rounded to
// whole pixels each, so neighbouring controls meet without gaps.
void setGeometryTwips(QWidget* widget, const QRectF& twips);
void setGeometryTwips(QWidget* widget, double left, double top, double width, double height);

} // namespace zarno::planner
