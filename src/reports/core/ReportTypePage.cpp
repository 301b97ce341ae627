/*
 * Lets the user pick a report type, printing preferences and two fonts, and swaps the matching
 * setup page in and out of the sheet. The constructor fills the controls from the stored settings,
 * and Start then makes the first selection. Each change of type goes through OnSelChange, which
 * replaces the setup page and its record together. Preferences and fonts are edited in the
 * controls and members and reach the application's settings only in OnOK.
 */
#include "ReportTypePage.h"

#include "LumevoApp.h"
#include "MFCPropertySheet.h"
#include "ReportSetupPage.h"
#include "ReportTypes.h"
#include "SelectFontDlg.h"
#include "SortedList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString ReportTypePreferences = QStringLiteral("Preferences");
constexpr int SampleTextId = 12309;
// Shared by the label and the picture painted for it, so the sample fills its label without
// scaling.
constexpr QSize SampleSize(240, 64);
} // namespace

CReportTypePage::CReportTypePage(CLumevoApp& app, const CReportTypeTable& types, CMFCPropertySheet& sheet)
    : CMFCPropertyPage(QStringLiteral("Report Type"), QStringLiteral("zvq-create-report.html")), m_app(app),
      m_types(types), m_sheet(sheet), m_typeList(new QListWidget),
      m_normalReports(new QRadioButton(QStringLiteral("&Normal Reports"))),
      m_awaySlips(new QRadioButton(QStringLiteral("&Away Talk Slips"))),
      m_includeHeader(new QCheckBox(QStringLiteral("Include H&eader"))),
      m_includeFooter(new QCheckBox(QStringLiteral("Include F&ooter"))),
      m_applyToHeaderFooter(new QCheckBox(QStringLiteral("Appl&y to header/footer"))), m_sample(new QLabel),
      m_selectFont(new QPushButton(QStringLiteral("Select &Font"))) {
    setObjectName(QStringLiteral("ReportTypePage"));
    m_typeList->setObjectName(QStringLiteral("reportTypes"));
    m_normalReports->setObjectName(QStringLiteral("normalReports"));
    m_awaySlips->setObjectName(QStringLiteral("awayTalkSlips"));
    m_includeHeader->setObjectName(QStringLiteral("includeHeader"));
    m_includeFooter->setObjectName(QStringLiteral("includeFooter"));
    m_applyToHeaderFooter->setObjectName(QStringLiteral("applyToHeaderFooter"));
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setFixedSize(SampleSize);
    m_selectFont->setObjectName(QStringLiteral("selectFont"));

    auto* typeGroup = new QGroupBox(QStringLiteral("&Report type:"));
    auto* typeLayout = new QVBoxLayout(typeGroup);
    typeLayout->addWidget(m_typeList);
    auto* fontGroup = new QGroupBox(QStringLiteral("Font settings:"));
    auto* fontLayout = new QVBoxLayout(fontGroup);
    // The group reports clicks on either radio button through one signal, so OnFontKind serves
    // both.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_normalReports, 0);
    kinds->addButton(m_awaySlips, 1);
    fontLayout->addWidget(m_normalReports);
    fontLayout->addWidget(m_awaySlips);
    fontLayout->addWidget(m_includeHeader);
    fontLayout->addWidget(m_includeFooter);
    fontLayout->addWidget(m_applyToHeaderFooter);
    fontLayout->addWidget(new QLabel(QStringLiteral("Sample:")));
    fontLayout->addWidget(m_sample);
    fontLayout->addWidget(m_selectFont);
    fontLayout->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(typeGroup, 1);
    columns->addWidget(fontGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    auto* hint = new QLabel(QStringLiteral("You can only OK this dialogue from the selected setup page."));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    // The type number travels with each name, because OnSelChange reads it back from the item and
    // does not derive it from the row.
    for (const CReportTypeInfo& info : m_types.Types())
        CSortedList::AddString(m_typeList, m_app.LoadString(info.nameId), info.type);
    // Every report's name shows whole, whatever the language.
    m_typeList->setMinimumWidth(m_typeList->sizeHintForColumn(0) + 2 * m_typeList->frameWidth() +
                                m_typeList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    m_normalReports->setChecked(true);
    m_app.GetReportFont(0, m_generalFont, m_generalColour);
    m_app.GetReportFont(1, m_slipsFont, m_slipsColour);
    // A preference that was never stored counts as 1, so its box starts ticked.
    const auto preference = [this](const char* name) {
        return m_app.GetNumberSetting(ReportTypePreferences, QLatin1String(name), 1) != 0;
    };
    m_includeHeader->setChecked(preference("PrintHeader"));
    m_includeFooter->setChecked(preference("PrintFooter"));
    m_applyToHeaderFooter->setChecked(preference("SetPrinterFont"));
    EnableControls();
    RedrawSample();

    // Connected after the controls are filled, so none of the steps above runs a handler. A
    // handler running earlier could add a setup page before this page is in the sheet.
    connect(m_typeList, &QListWidget::currentRowChanged, this, &CReportTypePage::OnSelChange);
    connect(kinds, &QButtonGroup::idClicked, this, &CReportTypePage::OnFontKind);
    connect(m_includeHeader, &QCheckBox::clicked, this, &CReportTypePage::EnableControls);
    connect(m_includeFooter, &QCheckBox::clicked, this, &CReportTypePage::EnableControls);
    connect(m_selectFont, &QPushButton::clicked, this, &CReportTypePage::OnSelectFont);
}

// Setting the current row signals only a real change. If row 0 is current already,
// setCurrentRow(0) would do nothing and the wizard would have no setup page, so OnSelChange is
// called directly. An empty list leaves the chosen type at -1.
void CReportTypePage::Start() {
    if (m_typeList->count() == 0) return;
    if (m_typeList->currentRow() == 0)
        OnSelChange();
    else
        m_typeList->setCurrentRow(0);
}

// Rebuilds the setup page only when the type differs from the one handled last. Going from type 5
// to type 5 keeps the page and what was entered there, while going from 5 to another type discards
// both. The first call always builds, as m_previousType starts at -1.
void CReportTypePage::OnSelChange() {
    const QListWidgetItem* item = m_typeList->currentItem();
    if (!item) return;
    const int type = item->data(Qt::UserRole).toInt();
    m_chosenType = type;
    if (type != m_previousType) {
        if (m_setupPage) {
            // The setup page was added last, so the last index is its own. It leaves the sheet
            // before it is deleted, or the sheet would keep a pointer to a dead page.
            m_sheet.RemovePage(m_sheet.GetPageCount() - 1);
            delete m_setupPage;
            m_setupPage = nullptr;
        }
        // The record goes after the page, because a setup page may hold a plain pointer into it,
        // as CCRSSetupPage does with m_setup.
        CLumevoApp::DeleteReportSetup(m_setupRecord);
        const CReportTypeInfo* info = m_types.Find(type);
        // A type without makeSetupPage gets no second page, and this page keeps OK disabled.
        if (info && info->makeSetupPage) {
            m_setupPage = info->makeSetupPage(m_app);
            // CreateSetup puts the new record into m_setupRecord, which stays the owner until
            // TakeReportSetup moves it out.
            m_setupPage->CreateSetup(m_setupRecord);
            m_sheet.AddPage(m_setupPage);
        }
    }
    m_previousType = type;
    EnableControls();
    RedrawSample();
}

bool CReportTypePage::OnSetActive() {
    // Only the setup page closes the wizard.
    m_sheet.OkButton()->setEnabled(false);
    return true;
}

void CReportTypePage::OnOK() {
    // The three preferences are stored on every OK, including those whose boxes are disabled for
    // the slips; a disabled box keeps its tick.
    m_app.SetNumberSetting(ReportTypePreferences, QStringLiteral("PrintHeader"),
                           m_includeHeader->isChecked());
    m_app.SetNumberSetting(ReportTypePreferences, QStringLiteral("PrintFooter"),
                           m_includeFooter->isChecked());
    m_app.SetNumberSetting(ReportTypePreferences, QStringLiteral("SetPrinterFont"),
                           m_applyToHeaderFooter->isChecked());
    // Both fonts are written even if only one was changed. The redraw follows the storing, so that
    // open reports can pick up the new fonts, and it is skipped when no callback was set.
    if (m_fontsChanged) {
        m_app.SetReportFont(0, m_generalFont, m_generalColour);
        m_app.SetReportFont(1, m_slipsFont, m_slipsColour);
        if (m_redrawReports) m_redrawReports();
    }
}

void CReportTypePage::OnFontKind() {
    EnableControls();
    RedrawSample();
}

// Edits the page's own copy of the font that the radio buttons select. Nothing is stored here:
// cancelling this dialogue leaves the copy alone, and cancelling the wizard drops it.
void CReportTypePage::OnSelectFont() {
    const bool slips = m_awaySlips->isChecked();
    CSelectFontDlg dialog;
    dialog.SetInitialFont(slips ? m_slipsFont : m_generalFont, slips ? m_slipsColour : m_generalColour);
    if (dialog.exec() != QDialog::Accepted) return;
    if (slips)
        dialog.GetSelectedFont(m_slipsFont, m_slipsColour);
    else
        dialog.GetSelectedFont(m_generalFont, m_generalColour);
    m_fontsChanged = true;
    RedrawSample();
}

// The header and footer boxes apply to normal reports only, and the third box also needs one of
// them ticked. With the header ticked and the footer not, all three are enabled; with neither
// ticked, the third is disabled; with the slips chosen, all three are.
void CReportTypePage::EnableControls() {
    const bool normal = m_normalReports->isChecked();
    m_includeHeader->setEnabled(normal);
    m_includeFooter->setEnabled(normal);
    m_applyToHeaderFooter->setEnabled(normal &&
                                      (m_includeHeader->isChecked() || m_includeFooter->isChecked()));
}

void CReportTypePage::RedrawSample() {
    const bool slips = m_awaySlips->isChecked();
    const CLogFont& font = slips ? m_slipsFont : m_generalFont;
    QPixmap picture(SampleSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so 239 by 63
    // puts the right and bottom edges on the last pixels of the 240 by 64 picture.
    painter.drawRect(QRect(QPoint(0, 0), SampleSize - QSize(1, 1)));
    // As in Windows, lfHeight may be negative to mean character height instead of cell height, so
    // only its size is used for the conversion.
    painter.setFont(font.ToQFont(CalcFontHeight(std::abs(font.lfHeight), &picture, 1.0)));
    painter.setPen(slips ? m_slipsColour : m_generalColour);
    // A margin of 5 pixels on each side leaves 230 by 54 for the text.
    painter.drawText(QRect(QPoint(0, 0), SampleSize).adjusted(5, 5, -5, -5),
                     Qt::AlignCenter | Qt::TextSingleLine, m_app.LoadString(SampleTextId));
    // Painting ends before the picture is handed to the label, so the label does not receive a
    // pixmap that is still being drawn on.
    painter.end();
    m_sample->setPixmap(picture);
}
