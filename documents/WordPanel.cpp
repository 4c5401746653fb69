// The document panel: its controls, layout, toolbar and the views of the
// editor.

#include "documents/WordPanel.h"

#include "core/BrowserPanel.h"
#include "core/MainFrame.h"
#include "core/ProgramVariables.h"
#include "core/SecondWindow.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "documents/DocumentRules.h"
#include "documents/PanelParts.h"
#include "documents/RichEdit.h"
#include "platform/HoldToDrag.h"
#include "platform/MailHtmlView.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace zarno::documents {

namespace {

WordPanel* g_panel = nullptr;

// Rows of the panel above the editor, in twips.
constexpr int kToolbarRowTwips = 420;
constexpr int kFormatRowTwips = 400;
constexpr int kEditorTopTwips = kToolbarRowTwips + kFormatRowTwips;
constexpr int kGridWidthTwips = WordPanel::kEditorLeftBesideList - WordPanel::kEditorLeftAlone - 50;

} // namespace

WordPanel::WordPanel(QWidget* area, HoldToDrag& dragTimer) : QWidget(area), m_drag(dragTimer)
{
    setObjectName(QStringLiteral("WordPanelContents"));
    fillArea(this, area);

    m_rtfToolbar = new Toolbar(this);
    m_rtfToolbar->setObjectName(QStringLiteral("RTFToolbar"));
    m_rtfToolbar->setIconSize(QSize(16, 16));
    buildToolbar();

    m_viewFrame = new QFrame(this);
    m_viewFrame->setObjectName(QStringLiteral("Frame1"));
    auto* viewLayout = new QHBoxLayout(m_viewFrame);
    viewLayout->setContentsMargins(4, 0, 4, 0);
    const char* viewCaptions[] = {"Document mode", "Mail mode"};
    for (int i = 0; i < 2; ++i) {
        m_optView[i] = new QRadioButton(QString::fromLatin1(viewCaptions[i]), m_viewFrame);
        m_optView[i]->setObjectName(QStringLiteral("OptView%1").arg(i));
        viewLayout->addWidget(m_optView[i]);
    }
    m_optView[0]->setChecked(true);
    m_optView[1]->setEnabled(false);

    buildFormatStrip();

    m_rtf = new RichEdit(this);
    m_rtf->setObjectName(QStringLiteral("RTF"));
    m_rtfPrint = new RichEdit(this);
    m_rtfPrint->setObjectName(QStringLiteral("RTFprint"));
    m_rtfPrint->hide();
    m_web = createMailHtmlView(this);
    m_web->setObjectName(QStringLiteral("Web1"));
    m_web->hide();

    const PanelList list = buildPanelList(
        this, {QStringLiteral("Grid"), QStringLiteral("TxtDocSubj"), QStringLiteral("RowMarker0")},
        documentTables(),
        GroupedListMessages{QStringLiteral("Error loading document groups!"),
                            QStringLiteral("Error accessing group name!"),
                            QStringLiteral("Error loading document list!"),
                            QStringLiteral("Error while grouping documents!"),
                            QStringLiteral("Error accessing document list!"),
                            QStringLiteral("Error loading document list!"),
                            QStringLiteral("Error obtaining ducument group information!"),
                            QStringLiteral("Error locating document group id!"),
                            QStringLiteral("Error updating group settings"),
                            QStringLiteral("Error loading document group properties!"),
                            QStringLiteral("Error updating document group properties!")},
        m_drag, m_dragStarter);
    m_grid = list.grid;
    m_txtDocSubj = list.nameBox;
    m_rowMarker = list.marker;
    m_docs = list.list;
    m_dragList = list.dragList;
    m_closeFileViewToolbar = new Toolbar(this);
    m_closeFileViewToolbar->setObjectName(QStringLiteral("CloseFileViewToolbar"));
    m_closeFileViewToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_closeFileViewToolbar->addButton(QStringLiteral("CloseFiles"), QStringLiteral("&Close"), 0,
                                      false);

    m_grid->hide();
    m_txtDocSubj->hide();
    m_rowMarker->hide();
    m_closeFileViewToolbar->hide();
    holdNoDocument();
    connectHandlers();
    resize(area ? area->size() : QSize(800, 400));
}

WordPanel::~WordPanel()
{
    if (g_panel == this)
        g_panel = nullptr;
}

WordPanel* WordPanel::instance()
{
    return g_panel;
}

void WordPanel::setInstance(WordPanel* panel)
{
    g_panel = panel;
}

void WordPanel::buildToolbar()
{
    addToolButtons(
        *m_rtfToolbar, style(),
        {{"Open", "Open document", "document-open", QStyle::SP_DialogOpenButton, true},
         {"New", "Create new document", "document-new", QStyle::SP_FileIcon, true},
         {"Save", "Save document", "document-save", QStyle::SP_DialogSaveButton, false},
         {"Delete", "Delete document", "edit-delete", QStyle::SP_TrashIcon, false},
         {"Mail", "Attach to mail", "mail-attachment", QStyle::SP_DialogApplyButton, false},
         {"Print", "Print", "document-print", QStyle::SP_ComputerIcon, false},
         {"Close", "Close editor", "window-close", QStyle::SP_TitleBarCloseButton, false}});
    m_rtfToolbar->addMenuEntry(1, QStringLiteral("From &NVX"), QStringLiteral("OpenNVX"));
    m_rtfToolbar->addMenuEntry(1, QStringLiteral("&External"), QStringLiteral("OpenExternal"));
    m_rtfToolbar->addMenuEntry(2, QStringLiteral("NVX"), QStringLiteral("New NVX"));
    m_rtfToolbar->addMenuEntry(2, QStringLiteral("&External file"), QStringLiteral("New external"));
    m_rtfToolbar->addMenuEntry(2, QStringLiteral("-"));
    m_rtfToolbar->addMenuEntry(2, QStringLiteral("New &group"), QStringLiteral("New Group"));
    m_rtfToolbar->addMenuEntry(2, QStringLiteral("&Edit group name"), QStringLiteral("Edit group"));
}

void WordPanel::buildFormatStrip()
{
    m_formatFrame = new QFrame(this);
    m_formatFrame->setObjectName(QStringLiteral("RTFToolbarFrame"));
    auto* row = new QHBoxLayout(m_formatFrame);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(3);
    m_cmbFonts = new DropDownBox(m_formatFrame);
    m_cmbFonts->setObjectName(QStringLiteral("CmbFonts"));
    m_cmbFonts->setEditable(false);
    m_cmbFonts->setMinimumContentsLength(10);
    m_cmbFonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row->addWidget(m_cmbFonts);
    m_cmbFontSize = new DropDownBox(m_formatFrame);
    m_cmbFontSize->setObjectName(QStringLiteral("CmbFontSize"));
    m_cmbFontSize->setEditable(true);
    m_cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFontSize->setMinimumContentsLength(3);
    m_cmbFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row->addWidget(m_cmbFontSize);

    const char* styleCaptions[] = {"B", "I", "U", "S", ""};
    for (int i = 0; i < 5; ++i) {
        m_chkFont[i] = new QCheckBox(QString::fromLatin1(styleCaptions[i]), m_formatFrame);
        m_chkFont[i]->setObjectName(QStringLiteral("ChkFont%1").arg(i));
        row->addWidget(m_chkFont[i]);
    }
    m_chkFont[4]->setText(QString(QChar(0x25CF)));
    m_chkFont[4]->setToolTip(QStringLiteral("Bullet"));
    QFont boldFont = m_chkFont[0]->font();
    boldFont.setBold(true);
    m_chkFont[0]->setFont(boldFont);
    QFont italicFont = m_chkFont[1]->font();
    italicFont.setItalic(true);
    m_chkFont[1]->setFont(italicFont);
    QFont underlineFont = m_chkFont[2]->font();
    underlineFont.setUnderline(true);
    m_chkFont[2]->setFont(underlineFont);
    QFont strikeFont = m_chkFont[3]->font();
    strikeFont.setStrikeOut(true);
    m_chkFont[3]->setFont(strikeFont);

    // Two groups of options: the alignment and the colour.
    auto* alignFrame = new QFrame(m_formatFrame);
    auto* alignLayout = new QHBoxLayout(alignFrame);
    alignLayout->setContentsMargins(4, 0, 4, 0);
    alignLayout->setSpacing(2);
    auto* colorFrame = new QFrame(m_formatFrame);
    auto* colorLayout = new QHBoxLayout(colorFrame);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    colorLayout->setSpacing(2);
    const char* alignTips[] = {"Align left", "Align right", "Centre"};
    const QStyle::StandardPixmap alignIcons[] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight,
                                                 QStyle::SP_ArrowUp};
    const char* alignThemeIcons[] = {"format-justify-left", "format-justify-right",
                                     "format-justify-center"};
    const char* colorTips[] = {"Black", "Red", "Blue", "Green", "Yellow"};
    for (int i = 0; i < 8; ++i) {
        auto* option = new QRadioButton(i < 3 ? alignFrame : colorFrame);
        option->setObjectName(QStringLiteral("OptAllign%1").arg(i));
        if (i < 3) {
            option->setIcon(QIcon::fromTheme(QString::fromLatin1(alignThemeIcons[i]),
                                             style()->standardIcon(alignIcons[i])));
            option->setToolTip(QString::fromLatin1(alignTips[i]));
            alignLayout->addWidget(option);
        } else {
            const unsigned bgr = kColors[i - 3];
            const QColor color(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
            QPixmap swatch(12, 12);
            swatch.fill(color);
            option->setIcon(QIcon(swatch));
            option->setToolTip(QString::fromLatin1(colorTips[i - 3]));
            colorLayout->addWidget(option);
        }
        m_optAllign[i] = option;
    }
    row->addWidget(alignFrame);
    row->addWidget(colorFrame);
    row->addStretch(1);
    m_optAllign[0]->setChecked(true);
    m_optAllign[3]->setChecked(true);
}

void WordPanel::connectHandlers()
{
    connect(m_rtfToolbar, &Toolbar::buttonClicked, this, &WordPanel::RTFToolbar_ButtonClick);
    connect(m_rtfToolbar, &Toolbar::buttonMenuClicked, this,
            &WordPanel::RTFToolbar_ButtonMenuClick);
    connect(m_rtfToolbar, &Toolbar::buttonDropDown, this, &WordPanel::RTFToolbar_ButtonDropDown);
    connect(m_closeFileViewToolbar, &Toolbar::buttonClicked, this,
            [this](int) { CloseFileViewToolbar_ButtonClick(); });
    for (int i = 0; i < 2; ++i)
        connect(m_optView[i], &QRadioButton::clicked, this, [this, i] { OptView_Click(i); });
    for (int i = 0; i < 5; ++i)
        connect(m_chkFont[i], &QCheckBox::clicked, this, [this, i] { ChkFont_Click(i); });
    for (int i = 0; i < 8; ++i)
        connect(m_optAllign[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptAllign_Click(i);
        });
    connect(m_cmbFonts, &QComboBox::activated, this, [this](int) { CmbFonts_Click(); });
    m_cmbFonts->aboutToDropDown = [this] {
        CmbFonts_DropDown();
    };
    m_cmbFontSize->aboutToDropDown = [this] {
        CmbFontSize_DropDown();
    };
    connect(m_cmbFontSize, &QComboBox::editTextChanged, this, [this] { CmbFontSize_Change(); });
    connect(m_cmbFontSize, &QComboBox::activated, this, [this](int) { CmbFontSize_Click(); });
    connect(m_rtf, &RichEdit::keyPressed, this, [this] { RTF_KeyDown(); });
    // A change of the text by any other means counts as a key would.
    connect(m_rtf, &RichEdit::edited, this, &WordPanel::RTF_KeyDown);
    connect(m_rtf, &RichEdit::gotFocus, this, &WordPanel::RTF_GotFocus);
    connect(m_rtf, &QTextEdit::cursorPositionChanged, this, &WordPanel::RTF_SelChange);
    connect(m_rtf, &QTextEdit::selectionChanged, this, &WordPanel::RTF_SelChange);
    connect(m_rtf, &QTextEdit::textChanged, this, &WordPanel::RTF_Change);

    connect(m_grid, &FlexGrid::selChange, this, &WordPanel::Grid_SelChange);
    connect(m_grid, &FlexGrid::scrolled, this, &WordPanel::Grid_Scroll);
    connect(m_grid, &ListGrid::doubleClicked, this, &WordPanel::Grid_DblClick);
    connect(m_grid, &ListGrid::mouseDown, this, &WordPanel::Grid_MouseDown);
    connect(m_grid, &ListGrid::mouseUp, this, [this](Qt::MouseButton) { Grid_MouseUp(); });
    connect(m_grid, &ListGrid::mouseMoved, this, &WordPanel::Grid_MouseMove);
    connect(m_grid, &ListGrid::dragOver, this, &WordPanel::Grid_DragOver);
    connect(m_grid, &ListGrid::dragDrop, this, &WordPanel::Grid_DragDrop);
    connect(m_txtDocSubj, &QLineEdit::returnPressed, this, [this] { TxtDocSubj_KeyPress(13); });
    m_txtDocSubj->installEventFilter(this);
    m_grid->installEventFilter(this);
    m_cmbFonts->installEventFilter(this);

    // Mail mode is offered while the mail window is loaded.
    connect(&WindowRegistry::instance(), &WindowRegistry::windowLoaded, this,
            [this](QWidget*) { followMailWindow(); });
    installMailPanelCalls();
    followMailWindow();
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->widget()->installEventFilter(this);
}

bool WordPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtDocSubj && event->type() == QEvent::FocusOut)
        TxtDocSubj_LostFocus(static_cast<QFocusEvent*>(event)->reason());
    else if (watched == m_grid && event->type() == QEvent::FocusIn)
        Grid_GotFocus();
    else if (watched == m_cmbFonts && event->type() == QEvent::KeyPress)
        return true; // nothing can be typed into the font box
    else if (core::MainFrame::instance() && watched == core::MainFrame::instance()->widget()) {
        QWidget* area = parentWidget();
        if (event->type() == QEvent::Resize && area && area->isVisible() &&
            !core::browserPanelShown())
            SubFormatRTF();
    }
    return QWidget::eventFilter(watched, event);
}

void WordPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void WordPanel::SubFormatRTF()
{
    core::MainFrame* frame = core::MainFrame::instance();
    if (frame && frame->widget()->isMinimized())
        return;
    QWidget* area = parentWidget();
    if (frame && area)
        area->setFixedHeight(py(panelAreaHeightTwips(kEditorTopTwips + ty(120))));
    layoutControls();
    if (m_grid->isVisible())
        Grid_SelChange();
}

void WordPanel::layoutControls()
{
    QWidget* area = parentWidget();
    const int panelW = twips::fromPixels(width(), twips::perPixelX());
    const int panelH = twips::fromPixels(area ? area->height() : height(), twips::perPixelY());
    const QSize toolbarSize = m_rtfToolbar->sizeHint();
    m_rtfToolbar->setGeometry(0, 0, toolbarSize.width(), py(kToolbarRowTwips));
    m_viewFrame->setGeometry(toolbarSize.width() + px(120), 0, m_viewFrame->sizeHint().width(),
                             py(kToolbarRowTwips));
    m_formatFrame->setGeometry(0, py(kToolbarRowTwips), width(), py(kFormatRowTwips));
    const int rtfHeight = std::max(15, panelH - kEditorTopTwips - 50);
    const int rtfWidth = std::max(15, panelW - m_editorLeft - 50);
    m_rtf->setGeometry(px(m_editorLeft), py(kEditorTopTwips), px(rtfWidth), py(rtfHeight));
    m_web->setGeometry(m_rtf->geometry());
    const int closeHeight = m_closeFileViewToolbar->sizeHint().height();
    m_closeFileViewToolbar->setGeometry(px(kEditorLeftAlone), py(kEditorTopTwips),
                                        px(kGridWidthTwips), closeHeight);
    const int gridTop = kEditorTopTwips + ty(closeHeight);
    m_grid->setGeometry(px(kEditorLeftAlone), py(gridTop), px(kGridWidthTwips),
                        py(std::max(15, rtfHeight - (gridTop - kEditorTopTwips))));
    if (m_grid->isVisible())
        m_docs->placeMarker();
}

void WordPanel::setEditorLeft(int twips)
{
    m_editorLeft = twips;
    SubFormatRTF();
}

void WordPanel::showList(bool shown)
{
    m_grid->setVisible(shown);
    m_closeFileViewToolbar->setVisible(shown);
    if (!shown) {
        m_rowMarker->hide();
        m_txtDocSubj->hide();
    }
    setEditorLeft(shown ? kEditorLeftBesideList : kEditorLeftAlone);
}

void WordPanel::openPanel()
{
    core::SubSetToolbarButtons(*m_rtfToolbar, QStringLiteral("3f"), 0, 0);
    core::MainFrame* frame = core::MainFrame::instance();
    QWidget* area = parentWidget();
    if (!frame || !area || area->isVisible())
        return;
    QWidget* browserPanel = frame->widget()->findChild<QWidget*>(QStringLiteral("BrowserPanel"));
    if (browserPanel && browserPanel->isVisible())
        browserPanel->hide();
    else
        core::SubEnter2ndWindow();
    core::SubPlaceMainWindow();
    SubFormatRTF();
    area->show();
    QCoreApplication::processEvents();
    m_rtf->setFocus();
    core::app().gMain2ndMode = false;
}

void WordPanel::CloseFileViewToolbar_ButtonClick()
{
    showList(false);
}

void WordPanel::RTFToolbar_ButtonClick(int button)
{
    const QString key = m_rtfToolbar->buttonKey(button);
    if (key == QLatin1String("Open")) {
        bool proceed = true;
        SubCheckMemoChange(&proceed);
        if (!proceed)
            return;
        if (!m_grid->isVisible()) {
            if (m_grid->rows() < 2)
                SubLoadDocList();
            showList(true);
        } else {
            showList(false);
        }
    } else if (key == QLatin1String("Mail")) {
        SubMailDocument();
    } else if (key == QLatin1String("Close")) {
        core::SubEnd2ndWindow();
    } else if (key == QLatin1String("Save")) {
        switch (saveTarget(m_docSource, m_loadedMemo)) {
        case SaveTarget::DatabaseRow:
            SubSaveMemoNVX();
            break;
        case SaveTarget::ExternalFile:
            SubSaveMemoExternal();
            break;
        case SaveTarget::Nothing:
            break;
        }
    } else if (key == QLatin1String("Delete")) {
        if (m_docSource == int(DocSourceKind::Database))
            SubDeleteNVXmemo();
        else
            SubDeleteExternalMemo();
    } else if (key == QLatin1String("Print")) {
        SubPrintRTF(m_rtfPrint);
    }
}

void WordPanel::RTFToolbar_ButtonMenuClick(int, QAction* entry)
{
    const QString key = Toolbar::entryKey(entry);
    bool proceed = true;
    if (key == QLatin1String("OpenNVX")) {
        SubCheckMemoChange(&proceed);
        if (!proceed)
            return;
        SubLoadDocList();
        showList(true);
        m_grid->setFocus();
    } else if (key == QLatin1String("OpenExternal")) {
        SubCheckMemoChange(&proceed);
        if (!proceed)
            return;
        showList(false);
        SubLoadDocFile();
    } else if (key == QLatin1String("New NVX")) {
        SubCheckMemoChange(&proceed);
        if (!proceed)
            return;
        m_docSource = int(DocSourceKind::Database);
        SubResetTextProps();
        SubAddMemoNVX();
    } else if (key == QLatin1String("New external")) {
        SubCheckMemoChange(&proceed);
        if (!proceed)
            return;
        m_docSource = int(DocSourceKind::External);
        m_externalFilePath.clear();
        m_loadedMemo = 0;
        showList(false);
        m_rtf->setReadOnly(false);
        {
            const RichEdit::ProgramChange emptied(*m_rtf);
            m_rtf->clear();
        }
        SubResetTextProps();
        RTF_Change();
        m_rtf->setFocus();
    } else if (key == QLatin1String("Edit group")) {
        SubShowSubjEdit();
    } else if (key == QLatin1String("New Group")) {
        SubCheckMemoChange(&proceed);
        if (!proceed)
            return;
        SubAddNewGroup();
    }
}

void WordPanel::RTFToolbar_ButtonDropDown(int button)
{
    if (m_rtfToolbar->buttonKey(button) != QLatin1String("New"))
        return;
    core::SubSetToolbarButtons(*m_rtfToolbar, QStringLiteral("5f"), 2, 0);
    const int row = m_grid->row();
    if (m_grid->rows() > 0 && row >= 0 && m_docs->rowKind(row) == GroupedList::RowKind::Group)
        core::SubSetToolbarButtons(*m_rtfToolbar, QStringLiteral("5t"), 2, 0);
}

void WordPanel::setDocumentActions()
{
    if (m_mailMode) {
        // A mail message is not a document to act on.
        core::SubSetToolbarButtons(*m_rtfToolbar, QStringLiteral("3f4f5f6f"), 0, 0);
        return;
    }
    const int row = m_grid->row();
    const bool documentRow =
        m_grid->rows() > 0 && row >= 0 && m_docs->rowKind(row) == GroupedList::RowKind::Item;
    const bool on = documentActionsEnabled(m_docSource, m_loadedMemo, documentRow);
    core::SubSetToolbarButtons(*m_rtfToolbar, on ? QStringLiteral("3t6t") : QStringLiteral("3f6f"),
                               0, 0);
    // Mailing needs the mail subsystem's composer and encoder.
    core::SubSetToolbarButtons(
        *m_rtfToolbar, on && mailAvailable() ? QStringLiteral("5t") : QStringLiteral("5f"), 0, 0);
}

void WordPanel::RTF_Change()
{
    setDocumentActions();
}

} // namespace zarno::documents
