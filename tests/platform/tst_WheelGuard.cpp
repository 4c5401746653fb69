// The wheel over the drop-downs of a part that scrolls.
#include "WheelOver.h"
#include "platform/WheelGuard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace zarno;

class TestWheelGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A list box, and a date picker under its arrows: the part scrolls
    // until the drop-down has the focus.
    void dropDownsScrollThePartUnlessFocused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("list box") << QStringLiteral("combo");
        QTest::newRow("date picker") << QStringLiteral("date");
    }
    void dropDownsScrollThePartUnlessFocused()
    {
        QFETCH(QString, kind);
        QScrollArea area;
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* other = new QLineEdit(page);
        layout->addWidget(other);
        auto* combo = new QComboBox(page);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        auto* date = new QDateEdit(QDate(2026, 3, 2), page);
        layout->addWidget(combo);
        layout->addWidget(date);
        layout->addSpacing(800);
        area.setWidget(page);
        area.resize(200, 120);
        WheelGuard::install(&area);
        WheelGuard::install(&area); // once more changes nothing
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QWidget* box = kind == QLatin1String("combo") ? static_cast<QWidget*>(combo) : date;
        const auto value = [&] {
            return kind == QLatin1String("combo") ? QVariant(combo->currentIndex())
                                                  : QVariant(date->date());
        };
        const QVariant before = value();
        const QPoint at = kind == QLatin1String("combo")
                              ? box->rect().center()
                              : QPoint(box->width() - 4, box->height() / 2);

        wheelOver(box, -1, at);
        QCOMPARE(value(), before);
        QVERIFY(!box->hasFocus());
        QCOMPARE(area.verticalScrollBar()->value(), area.verticalScrollBar()->singleStep() * 3);

        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        const int scrolled = area.verticalScrollBar()->value();
        wheelOver(box, -1, at);
        QVERIFY(value() != before);
        QCOMPARE(area.verticalScrollBar()->value(), scrolled);
    }
};

QTEST_MAIN(TestWheelGuard)
#include "tst_WheelGuard.moc"
