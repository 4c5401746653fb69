#include "mail/SimpleMail.h"

#include "core/ProgramVariables.h"
#include "core/WindowManager.h"
#include "mail/core/ContactLookup.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cctype>

namespace zarno::mail {

namespace {

struct Feature {
    const char* title;
    const char* summaryName;
};

const Feature kFeatures[9] = {{"Daily planner", "Planner"},
                              {"Launcher", "Launcher"},
                              {"Tasks / Todo list", "Task / Todo"},
                              {"Contact management", "Contact management"},
                              {"Mail checker", "Mail checker"},
                              {"Anniversary", "Anniversary"},
                              {"Passwords", "Passwords"},
                              {"Text editor", "Text editor"},
                              {"Web browser", "Web viewer"}};

const QString kBuiltInIntroduction = QStringLiteral("No information is gathered from your ") +
                                     QStringLiteral("computer except your answers to the "
                                                    "questions that follow.");

QPushButton* pageButton(QWidget* page, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name);
    return button;
}

} // namespace

QString feedbackSummary(const QDate& today, const std::array<int, 18>& ratings,
                        const std::array<QString, 9>& comments)
{
    const QString cr = QStringLiteral("\r");
    const QString rule = QString(30, QLatin1Char('='));
    int ease = 0;
    int requirements = 0;
    for (int i = 0; i < 18; i += 2) {
        ease += ratings[size_t(i)];
        requirements += ratings[size_t(i + 1)];
    }
    auto total = [](int value) {
        return (value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(value);
    };
    auto percent = [](int value) { return QString::number(value / 90.0 * 100.0, 'f', 1); };
    QString text = QStringLiteral("Evaluation date: ") +
                   QLocale::system().toString(today, QLocale::LongFormat) + cr + cr;
    text += QStringLiteral("Total for ease of use: ") + total(ease) + cr;
    text += QStringLiteral("Ease of use %: ") + percent(ease) + cr;
    text += rule + cr;
    text += QStringLiteral("Total for meets requirements: ") + total(requirements) + cr;
    text += QStringLiteral("Requirements %: ") + percent(requirements) + cr;
    text += rule + cr + cr;
    for (int p = 0; p < 9; ++p) {
        text += QString::fromLatin1(kFeatures[p].summaryName) + cr + rule + cr;
        text += QStringLiteral("Ease of use: ") + QString::number(ratings[size_t(2 * p)]) + cr;
        text += QStringLiteral("Requirements: ") + QString::number(ratings[size_t(2 * p + 1)]) + cr;
        text += comments[size_t(p)] + cr + rule + cr + cr;
    }
    return text;
}

QString rtfPlainText(const QByteArray& rtf)
{
    if (!rtf.startsWith("{\\rtf"))
        return QString::fromUtf8(rtf);
    QString out;
    QList<bool> skip{false};
    qsizetype i = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            skip.append(skip.last());
            ++i;
        } else if (c == '}') {
            if (skip.size() > 1)
                skip.removeLast();
            ++i;
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char next = rtf[i + 1];
            if (next == '\\' || next == '{' || next == '}') {
                if (!skip.last())
                    out += QLatin1Char(next);
                i += 2;
            } else if (next == '\'' && i + 3 < rtf.size()) {
                if (!skip.last())
                    out += QChar(uchar(rtf.mid(i + 2, 2).toInt(nullptr, 16)));
                i += 4;
            } else if (next == '*') {
                skip.last() = true;
                i += 2;
            } else {
                qsizetype end = i + 1;
                while (end < rtf.size() && std::isalpha(uchar(rtf[end])))
                    ++end;
                const QByteArray word = rtf.mid(i + 1, end - i - 1);
                qsizetype numEnd = end;
                if (numEnd < rtf.size() && rtf[numEnd] == '-')
                    ++numEnd;
                while (numEnd < rtf.size() && std::isdigit(uchar(rtf[numEnd])))
                    ++numEnd;
                const int number = rtf.mid(end, numEnd - end).toInt();
                if (numEnd < rtf.size() && rtf[numEnd] == ' ')
                    ++numEnd;
                if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" ||
                    word == "info" || word == "pict")
                    skip.last() = true;
                else if (!skip.last() && (word == "par" || word == "line"))
                    out += QLatin1Char('\n');
                else if (!skip.last() && word == "tab")
                    out += QLatin1Char('\t');
                else if (!skip.last() && word == "u")
                    out += QChar(char16_t(number < 0 ? number + 65536 : number));
                i = numEnd > i + 1 ? numEnd : i + 2;
            }
        } else {
            if (!skip.last() && c != '\r' && c != '\n')
                out += QLatin1Char(c);
            ++i;
        }
    }
    return out.trimmed();
}

void SimpleMail::buildFeedback()
{
    m_frmFeedback = new QWidget(this);
    m_frmFeedback->setObjectName(QStringLiteral("FrmFeedback"));
    m_frmFeedback->setWindowTitle(QStringLiteral("NVX feedback"));
    auto* layout = new QVBoxLayout(m_frmFeedback);
    layout->addWidget(new QLabel(QStringLiteral("<b>NVX feedback</b>"), m_frmFeedback));
    m_pages = new QStackedWidget(m_frmFeedback);
    m_pages->setObjectName(QStringLiteral("Frm"));
    layout->addWidget(m_pages, 1);

    for (int index = 0; index <= 10; ++index) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(QStringLiteral("Frm%1").arg(index));
        auto* pageLayout = new QVBoxLayout(page);
        m_rtfFeedback[size_t(index)] = new QTextEdit(page);
        m_rtfFeedback[size_t(index)]->setObjectName(QStringLiteral("RTFfeedback%1").arg(index));
        m_rtfFeedback[size_t(index)]->setAcceptRichText(false);
        m_rtfFeedback[size_t(index)]->setMinimumHeight(linesHigh(m_rtfFeedback[size_t(index)], 4));
        if (index >= 1 && index <= 9) {
            pageLayout->addWidget(
                new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromLatin1(kFeatures[index - 1].title)),
                           page));
            auto* sliders = new QGridLayout;
            const QString captions[2] = {QStringLiteral("Easy to use ?"),
                                         QStringLiteral("Meets my requirements")};
            for (int k = 0; k < 2; ++k) {
                const int n = 2 * index - 2 + k;
                auto* slider = new QSlider(Qt::Horizontal, page);
                slider->setObjectName(QStringLiteral("Rating%1").arg(n));
                slider->setRange(0, 10);
                slider->setTickPosition(QSlider::TicksBelow);
                m_rating[size_t(n)] = slider;
                sliders->addWidget(new QLabel(captions[k], page), 2 * k, 0, 1, 3);
                sliders->addWidget(new QLabel(QStringLiteral("Poor"), page), 2 * k + 1, 0);
                sliders->addWidget(slider, 2 * k + 1, 1);
                sliders->addWidget(new QLabel(QStringLiteral("Good"), page), 2 * k + 1, 2);
            }
            pageLayout->addLayout(sliders);
        } else if (index == 10) {
            pageLayout->addWidget(new QLabel(QStringLiteral("<b>Summary</b>"), page));
            pageLayout->addWidget(
                new QLabel(QStringLiteral("The information below will be send to Quorvane"), page));
        }
        pageLayout->addWidget(m_rtfFeedback[size_t(index)], 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        if (index >= 1) {
            QPushButton* back = pageButton(page, QStringLiteral("<"), QStringLiteral("CmdBack%1").arg(index));
            connect(back, &QPushButton::clicked, this, [this, index] { CmdBack_Click(index); });
            buttons->addWidget(back);
        }
        QPushButton* cancel =
            pageButton(page, QStringLiteral("Cancel"), QStringLiteral("CmdCancel%1").arg(index));
        connect(cancel, &QPushButton::clicked, this, [this, index] { CmdCancel_Click(index); });
        buttons->addWidget(cancel);
        if (index <= 9) {
            QPushButton* forward = pageButton(page, QStringLiteral(">"), QStringLiteral("CmdFwd%1").arg(index));
            connect(forward, &QPushButton::clicked, this, [this, index] { CmdFwd_Click(index); });
            buttons->addWidget(forward);
        } else {
            QPushButton* send = pageButton(page, QStringLiteral("Send"), QStringLiteral("CmdSend"));
            connect(send, &QPushButton::clicked, this, [this] { CmdSend_Click(); });
            buttons->addWidget(send);
        }
        pageLayout->addLayout(buttons);
        m_pages->addWidget(page);
    }
}

void SimpleMail::prepareFeedback()
{
    QFile intro(QCoreApplication::applicationDirPath() + QStringLiteral("/MsgFBini.rtf"));
    if (intro.open(QIODevice::ReadOnly))
        m_rtfFeedback[0]->setPlainText(rtfPlainText(intro.readAll()));
    else
        m_rtfFeedback[0]->setPlainText(kBuiltInIntroduction);
    m_pages->setCurrentIndex(0);
    auto* outer = qobject_cast<QStackedWidget*>(m_frmFeedback->parentWidget());
    if (outer)
        outer->setCurrentWidget(m_frmFeedback);
}

void SimpleMail::CmdFwd_Click(int index)
{
    if (index == 9) {
        std::array<int, 18> ratings{};
        std::array<QString, 9> comments;
        for (int i = 0; i < 18; ++i)
            ratings[size_t(i)] = m_rating[size_t(i)]->value();
        for (int p = 1; p <= 9; ++p)
            comments[size_t(p - 1)] = m_rtfFeedback[size_t(p)]->toPlainText();
        m_rtfFeedback[10]->setPlainText(feedbackSummary(Clock::instance().today(), ratings, comments));
    }
    m_pages->setCurrentIndex(index + 1);
}

void SimpleMail::CmdBack_Click(int index)
{
    m_pages->setCurrentIndex(index - 1);
}

void SimpleMail::CmdCancel_Click(int /*index*/)
{
    core::SubShowChildWindow(this, true, false);
}

void SimpleMail::CmdSend_Click()
{
    m_txtMail[0]->setText(feedbackAddress());
    m_txtMail[1]->setText(QStringLiteral("ZARNO feedback ") +
                          Clock::instance().today().toString(QStringLiteral("MM/dd/yyyy")));
    m_rtfMailText->setPlainText(m_rtfFeedback[10]->toPlainText());
    core::ProgramVariables& g = core::app();
    g.gMailSending = true;
    const bool sent = SubSendMail();
    g.gMailSending = false;
    if (!sent)
        dialogs::msgBox(lblStatus()->text(), dialogs::vbOKOnly + dialogs::vbExclamation,
                        QStringLiteral("Feedback"));
    core::SubShowChildWindow(this, true, false);
}

} // namespace zarno::mail
