#include "contacts/ContactRecP.h"

#include "contacts/ContactRules.h"
#include "contacts/Contacts.h"
#include "core/ContactHistoryEntry.h"
#include "core/DatabaseConnection.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/Clock.h"
#include "platform/DesktopUrl.h"
#include "platform/Dialogs.h"
#include "platform/StoredTextEdit.h"
#include "platform/TabOrder.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/VbFormat.h"
#include "platform/WindowRegistry.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace zarno::contacts {

namespace {

using namespace dialogs;

// The boxes of each page, with their captions and the dial or mail button
// beside them.
struct PageBox {
    int box;
    const char* caption;
    int button; // -1 = none
};
struct Page {
    int panel;
    const char* caption;
    std::vector<std::pair<int, const char*>> pageButtons;
    std::vector<PageBox> boxes;
};
const std::array<Page, 5>& pages()
{
    static const std::array<Page, 5> all{{
        {0, "Personal", {{0, ">"}}, {{1, "Phone", 12}, {2, "Cell", 13}, {3, "Email", 7}}},
        {0,
         "Personal",
         {{1, "<"}},
         {{4, "Address", -1},
          {5, "City", -1},
          {6, "State", -1},
          {7, "ZIP", -1},
          {8, "Country", -1}}},
        {1,
         "Business",
         {{2, ">"}},
         {{9, "Comp.", -1},
          {10, "Phone", 9},
          {11, "Cell", 10},
          {12, "Fax", -1},
          {13, "Pg.", 11},
          {14, "Email", 8}}},
        {1,
         "Business",
         {{3, "<"}, {4, ">"}},
         {{15, "Dept.", -1}, {16, "Office", -1}, {17, "Job title", -1}}},
        {1,
         "Business",
         {{5, "<"}, {6, "<<"}},
         {{18, "Address", -1},
          {19, "City", -1},
          {20, "State", -1},
          {21, "ZIP", -1},
          {22, "Country", -1}}},
    }};
    return all;
}

// Page buttons: the page each sits on and the page it shows.
constexpr std::array<std::pair<int, int>, 7> kPageMoves{
    {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {3, 4}, {4, 3}, {4, 2}}};

bool isMultiLine(int box)
{
    return box == 4 || box == 18;
}

// Dial buttons: the box beside them and the kind that ends the called-party
// text; the business ones name the company too.
struct DialButton {
    int button;
    int box;
    const char* kind;
    bool business;
};
constexpr DialButton kDialButtons[] = {
    {12, 1, "Home", false},      {13, 2, "Cellphone", false}, {9, 10, "Desk", true},
    {10, 11, "Cellphone", true}, {11, 13, "Pager", true},
};

const QString kContactRecP = QStringLiteral("ContactRecP");

// The pages are small: one line of text and a little room.
int rowHeight(const QWidget* w)
{
    return w->fontMetrics().height() + 4;
}

} // namespace

ContactRecP::ContactRecP(QWidget* parent) : ChildWindow(kContactRecP, Kind::Prop, parent)
{
    setWindowTitle(QStringLiteral("Contact"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(1);
    m_toolbar = new Toolbar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addButton(QStringLiteral("Save"), QStringLiteral("&Save   "), 1, false);
    m_toolbar->addButton(QStringLiteral("Delete "), QStringLiteral("&Delete "), 2, false);
    m_toolbar->addButton(QStringLiteral("Personal"), QStringLiteral("&Pers.  "), 3, false);
    m_toolbar->addButton(QStringLiteral("Business"), QStringLiteral("Bus.    "), 4, false);
    m_toolbar->addButton(QStringLiteral("History"), QStringLiteral("Hist.   "), 5, false);
    connect(m_toolbar, &Toolbar::buttonClicked, this,
            [this](int button) { Toolbar_ButtonClick(m_toolbar->buttonKey(button)); });
    layout->addWidget(m_toolbar);

    const auto& lengths = contactTextLengths();
    for (int i = 0; i < kContactTextCount; ++i) {
        QWidget* w = nullptr;
        if (isMultiLine(i)) {
            auto* edit = new StoredTextEdit(this);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setTabChangesFocus(true);
            edit->setMinimumHeight(rowHeight(edit) * 2);
            // Held to the column's length as typed or pasted.
            connect(edit, &QPlainTextEdit::textChanged, edit,
                    [edit, max = lengths[size_t(i)]] { edit->limitStoredLength(max); });
            w = edit;
        } else {
            auto* edit = new QLineEdit(this);
            edit->setMaxLength(lengths[size_t(i)]);
            edit->setFixedHeight(rowHeight(edit));
            w = edit;
        }
        w->setObjectName(QStringLiteral("ContactText%1").arg(i));
        m_boxes[size_t(i)] = w;
    }
    for (int i = 0; i < 14; ++i) {
        m_cButtons[size_t(i)] = new QPushButton(this);
        m_cButtons[size_t(i)]->setObjectName(QStringLiteral("CButton%1").arg(i));
        connect(m_cButtons[size_t(i)], &QPushButton::clicked, this,
                [this, i] { CButton_Click(i); });
    }

    auto* top = new QFormLayout;
    top->setVerticalSpacing(1);
    top->addRow(QStringLiteral("Name"), m_boxes[0]);
    m_lastContactLabel = new QLabel(this);
    m_lastContactLabel->setObjectName(QStringLiteral("LastContactLabel"));
    top->addRow(QStringLiteral("Last contacted"), m_lastContactLabel);
    layout->addLayout(top);
    buildPages();
    layout->addWidget(m_detailFrames[0]);
    layout->addWidget(m_detailFrames[1]);
    layout->addStretch(1);

    m_mailMenu = new QMenu(this);
    m_mailMenu->setObjectName(QStringLiteral("PopMenuMailTop"));
    m_popMailMenu[0] = m_mailMenu->addAction(QStringLiteral("&Quick mail note"));
    m_popMailMenu[1] = m_mailMenu->addAction(QStringLiteral("&Default mail application"));
    for (int i = 0; i < 2; ++i) {
        m_popMailMenu[size_t(i)]->setObjectName(QStringLiteral("PopMailMenu%1").arg(i));
        connect(m_popMailMenu[size_t(i)], &QAction::triggered, this,
                [this, i] { PopMailMenu_Click(i); });
    }
    // The mail buttons own the menu, as a drop-down button does: a press
    // readies its entries for that button's address, then opens it.
    for (int i : {7, 8}) {
        connect(m_cButtons[size_t(i)], &QPushButton::pressed, this,
                [this, i] { prepareMailMenu(i); });
        m_cButtons[size_t(i)]->setMenu(m_mailMenu);
    }

    // Tab runs from the name through the pages in order: on each page its
    // page buttons, then its boxes, each dial or mail button after its box.
    QList<QWidget*> order{m_toolbar, m_boxes[0]};
    for (const Page& page : pages()) {
        for (const auto& [button, caption] : page.pageButtons)
            order << m_cButtons[size_t(button)];
        for (const PageBox& entry : page.boxes) {
            order << m_boxes[size_t(entry.box)];
            if (entry.button >= 0)
                order << m_cButtons[size_t(entry.button)];
        }
    }
    chainTabOrder(order);
}

void ContactRecP::buildPages()
{
    for (int panel = 0; panel < 2; ++panel) {
        m_detailFrames[size_t(panel)] = new QWidget(this);
        m_detailFrames[size_t(panel)]->setObjectName(QStringLiteral("DetailFrame%1").arg(panel));
        auto* stack = new QVBoxLayout(m_detailFrames[size_t(panel)]);
        stack->setContentsMargins(0, 0, 0, 0);
    }
    for (int p = 0; p < 5; ++p) {
        const Page& page = pages()[size_t(p)];
        QWidget* panel = m_detailFrames[size_t(page.panel)];
        auto* frame = new QGroupBox(QString::fromLatin1(page.caption), panel);
        frame->setObjectName(QStringLiteral("Frame%1").arg(p));
        frame->setFixedHeight(twips::toPixels(QSize(4815, 1545)).height());
        m_frames[size_t(p)] = frame;
        auto* pageLayout = new QHBoxLayout(frame);
        pageLayout->setContentsMargins(4, 0, 4, 1);
        // The boxes in one column, or two where a page has more than three;
        // a multi-line address takes the whole first column.
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(1);
        const int count = int(page.boxes.size());
        const bool addressFirst = isMultiLine(page.boxes.front().box);
        const int rows = addressFirst ? count - 1 : (count > 3 ? (count + 1) / 2 : count);
        for (int i = 0; i < count; ++i) {
            const PageBox& entry = page.boxes[size_t(i)];
            QWidget* w = m_boxes[size_t(entry.box)];
            w->setParent(frame);
            int row = i % rows;
            int column = i / rows;
            if (addressFirst)
                std::tie(row, column) = i == 0 ? std::pair(0, 0) : std::pair(i - 1, 1);
            auto* caption = new QLabel(QString::fromLatin1(entry.caption), frame);
            grid->addWidget(caption, row, column * 3, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(w, row, column * 3 + 1, addressFirst && i == 0 ? rows : 1, 1);
            if (entry.button < 0)
                continue;
            QPushButton* b = m_cButtons[size_t(entry.button)];
            b->setParent(frame);
            const bool mail = entry.button == 7 || entry.button == 8;
            b->setIcon(QIcon::fromTheme(mail ? QStringLiteral("mail-message-new")
                                             : QStringLiteral("call-start")));
            if (b->icon().isNull())
                b->setText(mail ? QStringLiteral("@") : QStringLiteral("#"));
            b->setToolTip(mail ? QStringLiteral("Mail") : QStringLiteral("Dial"));
            b->setFixedSize(22, rowHeight(b));
            grid->addWidget(b, row, column * 3 + 2);
        }
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(4, 1);
        pageLayout->addLayout(grid, 1);
        auto* buttons = new QVBoxLayout;
        for (const auto& [button, caption] : page.pageButtons) {
            QPushButton* b = m_cButtons[size_t(button)];
            b->setParent(frame);
            b->setText(QString::fromLatin1(caption));
            b->setFixedSize(b->fontMetrics().horizontalAdvance(QStringLiteral("<<")) + 14,
                            rowHeight(b));
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        pageLayout->addLayout(buttons);
        panel->layout()->addWidget(frame);
        // The first page of each panel shows when the window opens.
        frame->setVisible(p == 0 || p == 2);
    }
    m_detailFrames[1]->hide();
}

void ContactRecP::Form_Load()
{
    SubLoadRecord();
}

QString ContactRecP::boxText(int index) const
{
    QWidget* w = m_boxes[size_t(index)];
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    return static_cast<StoredTextEdit*>(w)->storedText();
}

void ContactRecP::setBoxText(int index, const QString& text)
{
    QWidget* w = m_boxes[size_t(index)];
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(text);
        // A text longer than its box shows from its start.
        line->setCursorPosition(0);
    } else {
        static_cast<StoredTextEdit*>(w)->setPlainText(text);
    }
}

void ContactRecP::SubInputEnabled(bool enabled)
{
    for (QWidget* w : m_boxes)
        w->setEnabled(enabled);
}

void ContactRecP::SubShowPersonal()
{
    m_detailFrames[1]->hide();
    m_detailFrames[0]->show();
}

void ContactRecP::SubShowBusiness()
{
    m_detailFrames[0]->hide();
    m_detailFrames[1]->show();
}

void ContactRecP::showPage(int hide, int show)
{
    m_frames[size_t(hide)]->hide();
    m_frames[size_t(show)]->show();
}

void ContactRecP::fillBoxes(const Contact& contact)
{
    for (int i = 0; i < kContactTextCount; ++i) {
        const QString& text = contact.texts[size_t(i)];
        if (auto* stored = qobject_cast<StoredTextEdit*>(m_boxes[size_t(i)]))
            stored->setStoredText(text);
        else
            setBoxText(i, text);
    }
    m_lastContactLabel->setText(
        contact.LastContactDate
            ? vb::format(*contact.LastContactDate, QStringLiteral("(dddd) mmmm-dd-yyyy"))
            : QStringLiteral("Never contacted"));
}

Contact ContactRecP::contactFromBoxes() const
{
    Contact contact;
    contact.ContactID = core::app().gCurrentContactID;
    for (int i = 0; i < kContactTextCount; ++i)
        contact.texts[size_t(i)] = boxText(i);
    return contact;
}

void ContactRecP::SubLoadRecord()
{
    auto& g = core::app();
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1f2f5f"), 0, 0);
    SubInputEnabled(false);
    std::optional<Contact> contact;
    try {
        if (g.gCurrentContactID != 0)
            contact = ContactStore(core::database()).contact(g.gCurrentUserID, g.gCurrentContactID);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error loading contact record!"));
        return;
    }
    if (contact) {
        m_isNew = false;
        m_storedName = contact->name();
        core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t2t5t"), 0, 0);
        SubInputEnabled(true);
        fillBoxes(*contact);
        return;
    }
    // A new contact stays pending until it is saved.
    m_isNew = true;
    m_storedName.clear();
    m_lastContactLabel->setText(QStringLiteral("Never contacted"));
    core::SubSetToolbarButtons(*m_toolbar, QStringLiteral("1t2f5f"), 0, 0);
    SubInputEnabled(true);
    auto* name = static_cast<QLineEdit*>(m_boxes[0]);
    name->setText(QStringLiteral("New contact"));
    name->selectAll();
    name->setFocus();
}

void ContactRecP::Toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Save")) {
        save();
    } else if (key == QLatin1String("Delete ")) {
        deleteContact();
    } else if (key == QLatin1String("Personal")) {
        SubShowPersonal();
    } else if (key == QLatin1String("Business")) {
        SubShowBusiness();
    } else if (key == QLatin1String("History")) {
        core::SubShowChildWindow(core::loadChild(QStringLiteral("ContactHistory")), false, false);
    }
}

void ContactRecP::save()
{
    auto& g = core::app();
    const Contact contact = contactFromBoxes();
    // The list shows no nameless contact: one saved so could not be reached
    // again.
    if (contact.name().trimmed().isEmpty()) {
        msgBox(QStringLiteral("Enter a name for the contact!"), vbOKOnly + vbExclamation,
               QStringLiteral("Data write error"));
        return;
    }
    try {
        ContactStore store(core::database());
        if (m_isNew) {
            g.gCurrentContactID = store.insertContact(g.gCurrentUserID, contact);
        } else if (!store.updateContact(g.gCurrentUserID, contact)) {
            throw db::DbError(3021, QStringLiteral("No current record."));
        }
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error saving contact record!"));
        return;
    }
    SubLoadRecord();
    reloadList();
}

void ContactRecP::reloadList()
{
    if (auto* list = qobject_cast<Contacts*>(core::loadChild(QStringLiteral("Contacts"))))
        list->SubLoadList();
}

void ContactRecP::deleteContact()
{
    auto& g = core::app();
    if (msgBox(QStringLiteral("Delete ") + m_storedName + QStringLiteral(" from contact list?"),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Delete contact")) != vbYes)
        return;
    try {
        ContactStore(core::database()).deleteContact(g.gCurrentUserID, g.gCurrentContactID);
    } catch (const db::DbError& e) {
        core::SubShowError(e.number(), e.description(),
                           QStringLiteral("Error deleting contact record!"));
    }
    reloadList();
    // Opening the list closes this window.
    core::SubShowChildWindow(core::loadChild(QStringLiteral("Contacts")), false, false);
}

void ContactRecP::CButton_Click(int index)
{
    if (index >= 0 && index < int(kPageMoves.size()))
        showPage(kPageMoves[size_t(index)].first, kPageMoves[size_t(index)].second);
    else if (index == 7 || index == 8)
        showMailMenu(index);
    else if (index >= 9 && index <= 13)
        dial(index);
}

void ContactRecP::dial(int index)
{
    for (const DialButton& button : kDialButtons) {
        if (button.button != index)
            continue;
        QString calledParty = boxText(0);
        if (button.business)
            calledParty += u'\r' + boxText(9);
        calledParty += QStringLiteral("\r\n") + QString::fromLatin1(button.kind);
        const QString typed = boxText(button.box);
        SubDialNumber(MakeDialNumber(typed), calledParty);
        // Asked whatever came of the request.
        core::SubAskContactHistory(QStringLiteral("Phone call"),
                                   phoneCallNote(typed, Clock::instance().now().time()));
        return;
    }
}

long ContactRecP::SubDialNumber(const QString& number, const QString& /*calledParty*/)
{
    // The desktop's dialler takes the number alone: a tel: address has no
    // place for the called party.
    long result = kDialRequested;
    if (number.isEmpty())
        result = kDialInvalidNumber;
    else if (!openDesktopUrl(telUrl(number)))
        result = kDialNoDialer;
    if (result != kDialRequested)
        msgBox(dialErrorText(result), vbOKOnly + vbInformation, QStringLiteral("Dialer error"));
    return result;
}

void ContactRecP::showMailMenu(int index)
{
    prepareMailMenu(index);
    m_cButtons[size_t(index)]->showMenu();
}

void ContactRecP::prepareMailMenu(int index)
{
    const QString address = boxText(index == 7 ? 3 : 14);
    const bool available = !address.trimmed().isEmpty();
    // The quick mail note needs the quick mail window.
    m_popMailMenu[0]->setEnabled(
        available && WindowRegistry::instance().hasFactory(QStringLiteral("SimpleMail")));
    m_popMailMenu[1]->setEnabled(available);
    core::app().gMailToAddress = address;
}

void ContactRecP::PopMailMenu_Click(int index)
{
    auto& g = core::app();
    if (index == 0) {
        if (WindowRegistry::instance().hasFactory(QStringLiteral("SimpleMail")))
            core::SubShowChildWindow(core::loadChild(QStringLiteral("SimpleMail")), false, false);
        return;
    }
    if (index != 1)
        return;
    if (!openDesktopUrl(mailtoUrl(g.gMailToAddress))) {
        core::SubShowError(0, QStringLiteral("No mail program takes mailto: addresses."),
                           QStringLiteral("Error launching mail application!"));
        return;
    }
    core::SubAskContactHistory(QStringLiteral("Email"),
                               emailNote(g.gMailToAddress, Clock::instance().now().time()));
}

} // namespace zarno::contacts
