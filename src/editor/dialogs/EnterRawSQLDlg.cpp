/*
 * Edits a raw SQL statement, with two optional extras: saving the row count to a variable and
 * looking up one field into a variable. OnInitDialog moves the members into the controls,
 * ReadControls moves them back, and accept adds the variable names as typed. Typing in the
 * statement kicks a timer, and its timeout runs RefreshFieldList, so the field list follows the
 * statement without a lookup for every key. The dialog ends in three ways, accept, reject for the
 * normal loop and ResultCancel, so that the caller can tell the last two apart.
 */
#include "EnterRawSQLDlg.h"

#include "KickableTimer.h"
#include "LumevoApp.h"
#include "SchemaInspection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
// The boxes list their entries sorted, as the user reads them.
void FillSorted(QComboBox* combo, QStringList entries) {
    // The list is taken by value, so sorting leaves the caller's order alone. Positions in the box
    // are therefore not positions in the caller's list, and names have to be matched by text.
    entries.sort(Qt::CaseInsensitive);
    combo->addItems(entries);
}

QComboBox* MakeVariableBox(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // A typed name is taken as typed, not added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(16);
    return combo;
}
} // namespace

CEnterRawSQLDlg::CEnterRawSQLDlg(QWidget* parent)
    : CDialogBase(parent), m_timer(new CKickableTimer(RefreshInterval, this)),
      m_statement(new QPlainTextEdit(this)),
      m_saveRowCount(new QCheckBox(QStringLiteral("Save row count to variable"), this)),
      m_rowCountVariable(MakeVariableBox(this, "rowCountVariable")),
      m_fieldLookup(new QCheckBox(QStringLiteral("Simple field lookup to variable"), this)),
      m_fieldLabel(new QLabel(QStringLiteral("Field: "), this)), m_fields(new QComboBox(this)),
      m_variableLabel(new QLabel(QStringLiteral("Variable: "), this)),
      m_lookupVariable(MakeVariableBox(this, "lookupVariable")) {
    setObjectName(QStringLiteral("EnterRawSQLDlg"));
    setWindowTitle(QStringLiteral("Raw SQL"));
    m_statement->setObjectName(QStringLiteral("statement"));
    m_statement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_statement->setTabChangesFocus(true);
    m_statement->setMinimumSize(480, 160);
    m_saveRowCount->setObjectName(QStringLiteral("saveRowCount"));
    m_fieldLookup->setObjectName(QStringLiteral("fieldLookup"));
    m_fieldLabel->setObjectName(QStringLiteral("fieldLabel"));
    m_fieldLabel->setBuddy(m_fields);
    m_fields->setObjectName(QStringLiteral("fields"));
    m_fields->setMinimumContentsLength(16);
    m_variableLabel->setObjectName(QStringLiteral("variableLabel"));
    m_variableLabel->setBuddy(m_lookupVariable);

    auto* buttons = new QDialogButtonBox(this);
    m_insert = buttons->addButton(QStringLiteral("Insert"), QDialogButtonBox::AcceptRole);
    m_insert->setObjectName(QStringLiteral("ok"));
    m_insert->setDefault(true);
    QPushButton* revert =
        buttons->addButton(QStringLiteral("Revert to normal Loop"), QDialogButtonBox::RejectRole);
    revert->setObjectName(QStringLiteral("revert"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::DestructiveRole);
    cancel->setObjectName(QStringLiteral("cancel"));

    auto* rowCount = new QHBoxLayout;
    rowCount->addWidget(m_saveRowCount);
    rowCount->addWidget(m_rowCountVariable, 1);
    auto* lookup = new QGridLayout;
    lookup->addWidget(m_fieldLookup, 0, 0, 1, 4);
    lookup->addWidget(m_fieldLabel, 1, 0);
    lookup->addWidget(m_fields, 1, 1);
    lookup->addWidget(m_variableLabel, 1, 2);
    lookup->addWidget(m_lookupVariable, 1, 3);
    lookup->setColumnStretch(1, 1);
    lookup->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_statement, 1);
    layout->addLayout(rowCount);
    layout->addLayout(lookup);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CEnterRawSQLDlg::accept);
    connect(revert, &QPushButton::clicked, this, &CEnterRawSQLDlg::reject);
    // A button with the destructive role triggers neither accepted nor rejected, so it needs its
    // own connection and its own result code.
    connect(cancel, &QPushButton::clicked, this, [this] { done(ResultCancel); });
    // The lambda looks up m_timer on each change, so it also kicks a timer put in later by
    // SetRefreshTimer.
    connect(m_statement, &QPlainTextEdit::textChanged, this, [this] { m_timer->Kick(); });
    connect(m_timer, &CKickableTimer::Timeout, this, &CEnterRawSQLDlg::OnRefreshTimer);
    // clicked comes from the user and not from setChecked, which is why OnInitDialog calls the
    // enable methods itself.
    connect(m_saveRowCount, &QCheckBox::clicked, this, [this] {
        ReadControls();
        EnableRowCount();
    });
    connect(m_fieldLookup, &QCheckBox::clicked, this, [this] {
        ReadControls();
        EnableLookup();
    });
    connect(m_rowCountVariable, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_strRowCountVariable = m_rowCountVariable->itemText(index);
    });
    connect(m_fields, &QComboBox::activated, this, [this](int index) {
        // The index is stored even when it is -1, but the field name is kept then, so that
        // RefreshFieldList can still look for it.
        m_nFieldIndex = index;
        if (index >= 0) m_strField = m_fields->itemText(index);
    });
    connect(m_lookupVariable, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_strLookupVariable = m_lookupVariable->itemText(index);
    });
}

// Replaces the refresh timer and takes ownership of the new one; null leaves the present timer in
// place. The old timer is deleted first, and its timeout connection goes with it, so the new one
// is connected here.
void CEnterRawSQLDlg::SetRefreshTimer(CKickableTimer* timer) {
    if (!timer) return;
    delete m_timer;
    m_timer = timer;
    m_timer->setParent(this);
    connect(m_timer, &CKickableTimer::Timeout, this, &CEnterRawSQLDlg::OnRefreshTimer);
}

void CEnterRawSQLDlg::OnInitDialog() {
    m_rowCountVariable->clear();
    m_lookupVariable->clear();
    FillSorted(m_rowCountVariable, m_variableNames);
    FillSorted(m_lookupVariable, m_variableNames);
    const Qt::MatchFlags wholeText = Qt::MatchFixedString; // not case-sensitive

    if (m_nSaveRowCount) {
        // The match ignores case: a stored "count" finds a listed "Count", and the box then shows
        // the listed spelling.
        m_nRowCountIndex = m_rowCountVariable->findText(m_strRowCountVariable, wholeText);
        m_rowCountVariable->setCurrentIndex(m_nRowCountIndex);
        // A name that is not in the list has index -1. It is written after setCurrentIndex,
        // because selecting -1 empties the edit line.
        if (m_nRowCountIndex < 0) m_rowCountVariable->setEditText(m_strRowCountVariable);
    } else if (m_rowCountVariable->count() > 0) {
        m_nRowCountIndex = 0;
        m_strRowCountVariable = m_rowCountVariable->itemText(0);
        m_rowCountVariable->setCurrentIndex(0);
    }
    // The lookup variable follows the same rules as the row count variable above.
    if (m_nFieldLookup) {
        m_nLookupVariableIndex = m_lookupVariable->findText(m_strLookupVariable, wholeText);
        m_lookupVariable->setCurrentIndex(m_nLookupVariableIndex);
        if (m_nLookupVariableIndex < 0) m_lookupVariable->setEditText(m_strLookupVariable);
    } else if (m_lookupVariable->count() > 0) {
        m_nLookupVariableIndex = 0;
        m_strLookupVariable = m_lookupVariable->itemText(0);
        m_lookupVariable->setCurrentIndex(0);
    }

    if (!m_strOKLabel.isEmpty()) m_insert->setText(m_strOKLabel);
    {
        // Filling the box is no typing: it starts no refresh.
        const QSignalBlocker blocker(m_statement);
        // replace changes the string in place, so a copy is used and m_strSQL keeps its "\r\n"
        // breaks until ReadControls runs.
        QString shown = m_strSQL;
        m_statement->setPlainText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    m_saveRowCount->setChecked(m_nSaveRowCount != 0);
    m_fieldLookup->setChecked(m_nFieldLookup != 0);
    EnableRowCount();
    EnableLookup();
    // When no lookup is offered, its controls are hidden but still filled, so the other methods
    // need no special case.
    for (QWidget* control : {static_cast<QWidget*>(m_fieldLookup), static_cast<QWidget*>(m_fieldLabel),
                             static_cast<QWidget*>(m_fields), static_cast<QWidget*>(m_variableLabel),
                             static_cast<QWidget*>(m_lookupVariable)})
        control->setVisible(m_bLookupOffered);
    // Called directly, since the blocked signals above did not start the timer.
    RefreshFieldList();
    m_statement->setFocus();
}

void CEnterRawSQLDlg::ReadControls() {
    // The box uses "\n" for a break, and the stored statement uses "\r\n".
    m_strSQL = m_statement->toPlainText().replace(u'\n', QLatin1String("\r\n"));
    m_nSaveRowCount = m_saveRowCount->isChecked() ? 1 : 0;
    m_nFieldLookup = m_fieldLookup->isChecked() ? 1 : 0;
    // A typed name that matches no entry gives -1 here; its text is picked up in accept.
    m_nRowCountIndex = m_rowCountVariable->findText(m_rowCountVariable->currentText(), Qt::MatchFixedString);
    m_nLookupVariableIndex =
        m_lookupVariable->findText(m_lookupVariable->currentText(), Qt::MatchFixedString);
    m_nFieldIndex = m_fields->currentIndex();
    // With no field selected, the last known name stays in m_strField.
    if (m_nFieldIndex >= 0) m_strField = m_fields->itemText(m_nFieldIndex);
}

void CEnterRawSQLDlg::EnableRowCount() {
    m_saveRowCount->setEnabled(true);
    m_rowCountVariable->setEnabled(m_saveRowCount->isChecked());
}

void CEnterRawSQLDlg::EnableLookup() {
    const bool lookup = m_fieldLookup->isChecked();
    m_fieldLookup->setEnabled(true);
    for (QWidget* control : {static_cast<QWidget*>(m_fieldLabel), static_cast<QWidget*>(m_fields),
                             static_cast<QWidget*>(m_variableLabel), static_cast<QWidget*>(m_lookupVariable)})
        control->setEnabled(lookup);
}

void CEnterRawSQLDlg::RefreshFieldList() {
    const QTextCursor selection = m_statement->textCursor();
    // The visible choice wins, and m_strField stands in when nothing is selected. If a half-typed
    // statement yields no fields, the box empties but a stored "Name" survives in m_strField and
    // is selected again once the list contains it.
    const QString kept = m_fields->currentIndex() >= 0 ? m_fields->currentText() : m_strField;
    QStringList names;
    CLumevoApp* app = AfxGetApp();
    GetTableFieldNames(names, QString(), app ? app->GetDatabase() : nullptr, 0, true,
                       m_statement->toPlainText());
    // The variable boxes keep what was typed into them: only the field box is filled anew.
    m_fields->clear();
    FillSorted(m_fields, names);
    m_nFieldIndex = m_fields->findText(kept, Qt::MatchFixedString);
    // Set even when the index is -1; otherwise the box would keep the first field, which filling
    // an empty box selects by itself.
    m_fields->setCurrentIndex(m_nFieldIndex);
    // Puts back the caret and selection taken at the start, so a refresh does not disturb someone
    // who is still typing.
    m_statement->setTextCursor(selection);
    m_statement->ensureCursorVisible();
}

void CEnterRawSQLDlg::OnRefreshTimer() {
    RefreshFieldList();
    // One pause in typing gives one refresh; the next change to the statement kicks the timer
    // again.
    m_timer->Stop();
}

void CEnterRawSQLDlg::accept() {
    // Runs before the base class closes the dialog, so the members hold the final values when the
    // caller reads them.
    ReadControls();
    // A typed name counts as much as a chosen one.
    m_strRowCountVariable = m_rowCountVariable->currentText();
    m_strLookupVariable = m_lookupVariable->currentText();
    CDialogBase::accept();
}
