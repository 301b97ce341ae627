/*
 * Shows one grid row for each variable a script asks for and hands the answers back through the
 * caller's map. The caller passes its maps first; OnInitDialog then builds the rows from them, and
 * accept checks the rows and copies them back. Until that moment the edits live only in the grid,
 * so Cancel leaves the value map as it was. The maps are borrowed by pointer and must stay alive
 * while the dialog is in use.
 */
#include "VariablePromptsDlg.h"

#include "DynamicListNames.h"
#include "GridCtrl.h"
#include "LumevoApp.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int PromptsTemplate = 12118;
constexpr int PromptsGridId = 1338;
constexpr int PromptsVariableHeader = 12230;
constexpr int PromptsPromptHeader = 12231;
constexpr int PromptsValueHeader = 12232;
// Stands in the value column while a variable has no value. IsValueGiven counts it as missing, so
// accept refuses it even when the user types it.
const QString PromptsMissing = QStringLiteral("???");

// The list's own spelling for a name that matches it in any case, which the database
// lists are filled by; empty for other names.
QString PromptsListName(const QString& name) {
    if (!IsDynamicListName(name)) return {};
    for (const QString& list : {QStringLiteral("AwaySpeaker"), QStringLiteral("LocalSpeaker"),
                                QStringLiteral("LocalAndAwaySpeaker"), QStringLiteral("Congregation")})
        if (list.compare(name, Qt::CaseInsensitive) == 0) return list;
    // A name that passes the first test but matches none of the four gets no database list, and
    // OnInitDialog then tries the script's own choices.
    return {};
}
} // namespace

// The grid and the group box are created without a parent; adding them to the layouts gives them
// one, so Qt deletes them together with the dialog.
CVariablePromptsDlg::CVariablePromptsDlg(QWidget* parent)
    : CResizingDialog(QStringLiteral("VariablePrompts"), PromptsTemplate, parent), m_grid(new CGridCtrl),
      m_wndGroup(new QGroupBox(QStringLiteral("Variables:"))) {
    setObjectName(QStringLiteral("VariablePromptsDlg"));
    setWindowTitle(QStringLiteral("Script Variables"));
    m_grid->setObjectName(QStringLiteral("grid%1").arg(PromptsGridId));
    m_wndGroup->setObjectName(QStringLiteral("group"));
    auto* groupLayout = new QVBoxLayout(m_wndGroup);
    groupLayout->setContentsMargins(20, 20, 20, 20);
    groupLayout->addWidget(m_grid);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(ok, &QPushButton::clicked, this, &CVariablePromptsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CVariablePromptsDlg::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_wndGroup, 1);
    layout->addLayout(buttons);
    resize(600, 300);
}

void CVariablePromptsDlg::SetVariableMaps(ScriptVariableMap* prompts, ScriptVariableMap* values,
                                          ScriptVariableMap* choices) {
    m_pPrompts = prompts;
    m_pValues = values;
    m_pChoices = choices;
}

bool CVariablePromptsDlg::IsValueGiven(const QString& value) {
    const QString trimmed = value.trimmed();
    return !trimmed.isEmpty() && trimmed != PromptsMissing;
}

void CVariablePromptsDlg::OnInitDialog() {
    CResizingDialog::OnInitDialog();
    CLumevoApp* app = AfxGetApp();
    const int count = m_pPrompts ? int(m_pPrompts->size()) : 0;
    m_grid->SetColumnCount(3);
    // Row 0 holds the headers, so variable rows run from 1 to count, here and in accept.
    m_grid->SetRowCount(count + 1);
    m_grid->SetFixedRowCount(1);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_grid->SetTrackFocusCell(false);
    m_grid->SetRowResize(false);
    m_grid->SetColumnResize(true);
    if (app) {
        m_grid->SetItemText(0, 0, app->LoadString(PromptsVariableHeader));
        m_grid->SetItemText(0, 1, app->LoadString(PromptsPromptHeader));
        m_grid->SetItemText(0, 2, app->LoadString(PromptsValueHeader));
    }
    int row = 1;
    if (m_pPrompts) {
        for (auto entry = m_pPrompts->cbegin(); entry != m_pPrompts->cend(); ++entry, ++row) {
            const QString& name = entry.key();
            // A value already in the map is shown as it is, even an empty one, which accept will
            // still refuse.
            const QString value =
                m_pValues && m_pValues->contains(name) ? m_pValues->value(name) : PromptsMissing;
            m_grid->SetItemText(row, 0, name);
            m_grid->SetItemText(row, 1, entry.value());
            // Accept reads the variable's name back from column 0 as the map key, so this cell
            // must not be editable.
            m_grid->SetItemReadOnly(row, 0, true);
            m_grid->SetItemReadOnly(row, 1, true);
            QStringList choices;
            // A database list takes precedence over choices from the script for the same name.
            if (const QString list = PromptsListName(name); !list.isEmpty()) {
                if (app) app->FillListForSpeakerKind(&choices, nullptr, list);
                m_grid->SetCellCombo(row, 2, choices);
            } else if (m_pChoices && m_pChoices->contains(name)) {
                CLumevoApp::SplitFields(m_pChoices->value(name), -1, choices, QLatin1Char(','));
                // A single choice leaves a plain cell; two or more turn it into a list.
                if (choices.size() > 1) m_grid->SetCellCombo(row, 2, choices);
            }
            m_grid->SetItemText(row, 2, value);
        }
    }
    // Zero width hides the variable's name but keeps its text in the grid for accept.
    m_grid->SetColumnWidth(0, 0);
    m_grid->resizeColumnToContents(1);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The first value cell exists only when there is at least one variable.
    if (count > 0) m_grid->SetFocusCell(1, 2);
}

void CVariablePromptsDlg::accept() {
    const int rows = m_grid->GetRowCount();
    // The check is a full pass of its own: if row 2 of 3 is missing, the focus moves there and row
    // 1 is not written either.
    for (int row = 1; row < rows; ++row) {
        if (!IsValueGiven(m_grid->GetItemText(row, 2))) {
            m_grid->SetFocusCell(row, 2);
            m_grid->EnsureVisible(row, 2);
            m_grid->setFocus();
            return;
        }
    }
    // Every value is there: only now does the caller's map change.
    if (m_pValues)
        for (int row = 1; row < rows; ++row)
            m_pValues->insert(m_grid->GetItemText(row, 0), m_grid->GetItemText(row, 2));
    CResizingDialog::accept();
}
