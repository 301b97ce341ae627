/*
 * Shows the default memo texts in a list and carries each change to the database first and to the
 * list second, so a failed statement leaves the list as it was. The handlers find the row to
 * change through the id kept in the line's item data. Each handler checks that the database is
 * open only after its modal dialog or question has closed, just before storing. Database errors
 * are caught here and shown, so none leaves a handler.
 */
#include "JournalOptionsDlg.h"

#include "DBException.h"
#include "EditDlg.h"
#include "JournalMemoDefaults.h"
#include "JournalTable.h"
#include "Services.h"
#include "SortedList.h"
#include "UiText.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int AddEntryCaptionId = 12557;
constexpr int DeleteQuestionId = 12555;

int IdOf(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toInt();
}
} // namespace

CJournalOptionsDlg::CJournalOptionsDlg(QWidget* pParent)
    : CDialogBase(pParent), m_list(new QListWidget), m_add(new QPushButton(QStringLiteral("Add"))),
      m_edit(new QPushButton(QStringLiteral("Edit"))), m_delete(new QPushButton(QStringLiteral("Delete"))) {
    setObjectName(QStringLiteral("JournalOptionsDlg"));
    setWindowTitle(QStringLiteral("Journal Options"));
    m_list->setObjectName(QStringLiteral("memoTexts"));
    m_add->setObjectName(QStringLiteral("add"));
    m_edit->setObjectName(QStringLiteral("edit"));
    m_delete->setObjectName(QStringLiteral("delete"));

    // The widgets are made without a parent; the layouts hand them to the frame and the dialog,
    // which then own and delete them.
    auto* frame = new QGroupBox(QStringLiteral("Journal Memo Text ..."));
    auto* commands = new QVBoxLayout;
    commands->addWidget(m_add);
    commands->addWidget(m_edit);
    commands->addWidget(m_delete);
    commands->addStretch();
    auto* inside = new QHBoxLayout(frame);
    inside->addWidget(m_list);
    inside->addLayout(commands);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CJournalOptionsDlg::accept);
    connect(m_add, &QPushButton::clicked, this, &CJournalOptionsDlg::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CJournalOptionsDlg::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CJournalOptionsDlg::OnDelete);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CJournalOptionsDlg::UpdateButtons);
}

void CJournalOptionsDlg::OnInitDialog() {
    LoadList();
    // The buttons start out enabled, so their state is set once here, before any selection signal.
    UpdateButtons();
}

void CJournalOptionsDlg::LoadList() {
    try {
        // Load gathers all rows before the loop starts, so a failed read adds no lines and the
        // dialog still opens, with an empty list.
        for (const JournalMemoDefault& memo : CJournalMemoDefaults::Load())
            CSortedList::AddString(m_list, memo.text, memo.id);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CJournalOptionsDlg::UpdateButtons() {
    const bool selected = !m_list->selectedItems().isEmpty();
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void CJournalOptionsDlg::OnAdd() {
    CEditDlg entry(this);
    entry.SetCaption(AddEntryCaptionId);
    entry.SetAllowAnyCharacters(true);
    if (entry.DoModal() != IDOK || !CJournalTable::IsDatabaseOpen()) return;
    const QString text = entry.GetValue();
    // A text already listed is not stored again; its line is selected instead.
    const int existing = CSortedList::FindStringExact(m_list, text);
    if (existing >= 0) {
        m_list->setCurrentRow(existing);
        return;
    }
    try {
        // When the insert throws, the line below is skipped, so no line appears without a stored
        // row and id.
        const int id = CJournalMemoDefaults::Add(text);
        CSortedList::AddString(m_list, text, id);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    UpdateButtons();
}

void CJournalOptionsDlg::OnEdit() {
    QListWidgetItem* line = m_list->currentItem();
    // A list's current item can be unselected, so being current is not enough.
    if (!line || !line->isSelected()) return;
    const QString old = line->text();
    CEditDlg entry(this);
    entry.SetAllowAnyCharacters(true);
    entry.SetValue(old, false);
    if (entry.DoModal() != IDOK || !CJournalTable::IsDatabaseOpen()) return;
    // Read while the line still exists; it is deleted below, and its replacement needs the same
    // id.
    const int id = IdOf(line);
    // A text that another line holds is dropped as well, without selecting that line as OnAdd
    // does.
    const QString text = entry.GetValue();
    // A change of letter case alone finds the line itself and is not stored.
    if (text == old || CSortedList::FindStringExact(m_list, text) >= 0) return;
    try {
        CJournalMemoDefaults::Update(id, text);
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    // takeItem gives up ownership, hence the delete. The old line goes before the new one is
    // added, so that the returned row stays right: with A, B, C and A changed to a D placed last,
    // the row is 2; added first, it would be 3 and stale after the removal.
    delete m_list->takeItem(m_list->row(line));
    m_list->setCurrentRow(CSortedList::AddString(m_list, text, id));
}

void CJournalOptionsDlg::OnDelete() {
    QListWidgetItem* line = m_list->currentItem();
    if (!line || !line->isSelected()) return;
    if (CServices::message(LoadUiString(DeleteQuestionId), MsgIcon::Question, MsgButtons::YesNo,
                           DeleteQuestionId) != IDYES ||
        !CJournalTable::IsDatabaseOpen())
        return;
    try {
        // The id comes from the line's item data, so the line may be deleted only after this
        // succeeds.
        CJournalMemoDefaults::Delete(IdOf(line));
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    delete m_list->takeItem(m_list->row(line));
    // As in a list box, no line is chosen after a deletion.
    m_list->setCurrentRow(-1);
    UpdateButtons();
}
