/*
 * Shows the variables a script requires as grid rows and writes the edited values back to the
 * caller's map. AddVariable rebuilds the rows and keeps plain pointers to the maps and to the
 * object to notify. Edits stay in the grid until the button runs OnUpdate, which stores them and
 * queues a call to that object. Column 0 holds the key at zero width, column 1 the prompt and
 * column 2 the value.
 */
#include "RequiredVariablesPane.h"

#include "DynamicListNames.h"
#include "GridCtrl.h"
#include "LumevoApp.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int PaneCaption = 15;
constexpr int VariableHeader = 12230;
constexpr int PromptHeader = 12231;
constexpr int ValueHeader = 12232;
// Stands in a value cell when the map has no entry for the key; HasMissingValues looks for this
// same text.
const QString MissingValue = QStringLiteral("???");
} // namespace

CRequiredVariablesPane::CRequiredVariablesPane(CLumevoApp& app, QWidget* parent)
    : QDockWidget(app.LoadString(PaneCaption), parent), m_app(app), m_grid(new CGridCtrl),
      m_update(new QPushButton(QStringLiteral("&Update"))) {
    // QMainWindow saves and restores dock layouts by object name, so a changed name would no
    // longer match a stored layout.
    setObjectName(QStringLiteral("RequiredVariablesPane"));
    auto* child = new QWidget;
    auto* layout = new QVBoxLayout(child);
    layout->addWidget(new QLabel(QStringLiteral("Prompts for variables required:")));
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_update, 0, Qt::AlignLeft);
    setWidget(child);
    InitGrid();
    m_update->setEnabled(false);
    connect(m_update, &QPushButton::clicked, this, &CRequiredVariablesPane::OnUpdate);
    // Enter neither closes anything nor presses a button, wherever the focus is.
    for (QWidget* widget : child->findChildren<QWidget*>())
        widget->installEventFilter(this);
    // findChildren returns descendants only, so the container needs the filter installed
    // separately.
    child->installEventFilter(this);
}

void CRequiredVariablesPane::InitGrid() {
    m_grid->SetColumnCount(3);
    m_grid->SetRowCount(int(m_promptToKey.size()) + 1);
    m_grid->SetFixedRowCount(1);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->SetTrackFocusCell(false);
    m_grid->SetRowResize(false);
    m_grid->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_grid->SetItemText(0, 0, m_app.LoadString(VariableHeader));
    m_grid->SetItemText(0, 1, m_app.LoadString(PromptHeader));
    m_grid->SetItemText(0, 2, m_app.LoadString(ValueHeader));
    m_grid->AutoSizeRows();
    m_grid->SetColumnWidth(0, 0);
}

void CRequiredVariablesPane::AddVariable(ScriptVariableMap* prompts, ScriptVariableMap* values,
                                         ScriptVariableMap* choices, QObject* notify) {
    m_promptToKey.clear();
    m_grid->SetRedraw(false);
    m_grid->SetRowCount(1);
    if (prompts) {
        for (auto entry = prompts->cbegin(); entry != prompts->cend(); ++entry) {
            const QString& key = entry.key();
            m_promptToKey.insert(entry.value(), key);
            const int row = m_grid->GetRowCount();
            m_grid->SetRowCount(row + 1);
            m_grid->SetItemText(row, 0, key);
            m_grid->SetItemText(row, 1, entry.value());
            // OnUpdate finds the key through the prompt text in this cell, so an edited prompt
            // would lose its value.
            m_grid->SetItemReadOnly(row, 1, true);
            QStringList options;
            // A dynamic list name takes precedence, so choices given for the same key are then not
            // looked at.
            if (IsDynamicListName(key)) {
                m_app.FillListForSpeakerKind(&options, nullptr, key);
            } else if (choices && choices->contains(key)) {
                QStringList fields;
                CLumevoApp::SplitFields(choices->value(key), -1, fields, QLatin1Char(','));
                // One field alone offers no choice, so the cell stays free text: "Yes,No" gives a
                // list of two, "Yes" gives none.
                if (fields.size() > 1) options = fields;
            }
            // A blank option becomes a single space, which HasMissingValues does not count as
            // missing, unlike empty text.
            for (QString& option : options)
                if (option.isEmpty()) option = QStringLiteral(" ");
            if (!options.isEmpty()) m_grid->SetCellCombo(row, 2, options);
            m_grid->SetItemText(row, 2, values && values->contains(key) ? values->value(key) : MissingValue);
        }
    }
    m_values = values;
    m_choices = choices;
    m_notify = notify;
    m_grid->SortItems(1, true,
                      [this](int a, int b) { return m_grid->GetItemText(a, 1) < m_grid->GetItemText(b, 1); });
    m_grid->AutoSizeColumns();
    // Hidden again, since sizing the columns to their contents can widen the key column set to
    // zero in InitGrid.
    m_grid->SetColumnWidth(0, 0);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->SetRedraw(true);
    // Row 0 is the header, so a count of 1 means there is nothing to update.
    m_update->setEnabled(m_grid->GetRowCount() > 1);
}

// With no variable rows the loop does not run and nothing is reported missing.
bool CRequiredVariablesPane::HasMissingValues() const {
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        const QString value = m_grid->GetItemText(row, 2);
        if (value.isEmpty() || value == MissingValue) return true;
    }
    return false;
}

// Matches the hidden key, not the prompt; an unknown key leaves the focus where it is.
void CRequiredVariablesPane::FocusVariable(const QString& key) {
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        if (m_grid->GetItemText(row, 0) == key) {
            m_grid->SetFocusCell(row, 2);
            return;
        }
    }
}

void CRequiredVariablesPane::OnUpdate() {
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        const auto key = m_promptToKey.constFind(m_grid->GetItemText(row, 1));
        // Without a values map nothing is stored, yet the notification below is still posted.
        if (key != m_promptToKey.cend() && m_values)
            m_values->insert(key.value(), m_grid->GetItemText(row, 2));
    }
    if (!m_notify) return;
    // Posted, never sent: the client handles it after this handler has returned.
    QPointer<QObject> target(m_notify);
    QMetaObject::invokeMethod(
        m_notify,
        [target] {
            // The cast gives null both for a target destroyed in the meantime and for one that
            // does not implement the interface, and the call is then skipped.
            if (auto* client = dynamic_cast<IVarValuesChangedClient*>(target.data()))
                client->OnVarValuesChanged(0, 0);
        },
        Qt::QueuedConnection);
}

bool CRequiredVariablesPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
        event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad, so both are swallowed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDockWidget::eventFilter(watched, event);
}
