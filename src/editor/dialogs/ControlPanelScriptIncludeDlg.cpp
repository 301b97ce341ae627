/*
 * Offers the saved scripts in a list, previews the selected one and writes an include line for it.
 * m_strScript holds the choice: a selection change reads it from the list, loads that script's
 * text into m_strPreview and shows it. SetCurrentScriptName must be called before the dialog is
 * initialised, because the list is filtered once, at that point.
 */
#include "ControlPanelScriptIncludeDlg.h"

#include "FlowDialogTexts.h"
#include "ScriptFile.h"
#include "SortedList.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CControlPanelScriptIncludeDlg::CControlPanelScriptIncludeDlg(QWidget* parent)
    : CControlPanelBaseDlg(parent, QStringLiteral("zvq-script-include.html")), m_list(new QListWidget(this)),
      m_preview(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("ControlPanelScriptIncludeDlg"));
    setWindowTitle(QStringLiteral("Insert Script INCLUDE"));
    m_list->setObjectName(QStringLiteral("scripts"));
    // CSortedList decides where names go, so the widget must not reorder them.
    m_list->setSortingEnabled(false);
    m_preview->setObjectName(QStringLiteral("preview"));
    // A script's text is shown as it is, never interpreted.
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addWidget(m_preview, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(MakeButtons());
    resize(560, 320);

    connect(m_list, &QListWidget::currentRowChanged, this, &CControlPanelScriptIncludeDlg::SelectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            &CControlPanelScriptIncludeDlg::EntryDoubleClicked);
}

void CControlPanelScriptIncludeDlg::InitFromScriptCommand(const QString& scriptName) {
    m_strScript = scriptName;
    SetUpdateMode(true);
    // Loads the text into m_strPreview; OnInitDialog puts it in the control.
    LoadPreview();
}

void CControlPanelScriptIncludeDlg::LoadPreview() {
    // With no script chosen the text stays empty, which clears the preview.
    QString text;
    if (!m_strScript.isEmpty()) LoadScriptFile(m_strScript, text);
    m_strPreview = text;
}

void CControlPanelScriptIncludeDlg::OnInitDialog() {
    CControlPanelBaseDlg::OnInitDialog();
    FillScriptList();
    // Without the block, setCurrentRow would run SelectionChanged, which reads the script again
    // and replaces m_strScript. OK and the preview are therefore set by hand below.
    const bool blocked = m_list->blockSignals(true);
    m_list->setCurrentRow(m_strScript.isEmpty() ? -1 : CSortedList::FindString(m_list, m_strScript));
    m_list->blockSignals(blocked);
    m_preview->setPlainText(m_strPreview);
    OkButton()->setEnabled(m_list->currentRow() >= 0);
}

void CControlPanelScriptIncludeDlg::FillScriptList() {
    // FillScriptListBox needs a list widget, so a temporary one takes all names before the filter.
    QListWidget all;
    FillScriptListBox(&all);
    m_list->clear();
    for (int i = 0; i < all.count(); ++i) {
        const QString name = all.item(i)->text();
        // Leaves out the open script, so it cannot be picked to include itself. The comparison is
        // case-sensitive.
        if (name != m_strCurrentScript) CSortedList::AddString(m_list, name);
    }
}

bool CControlPanelScriptIncludeDlg::ReadControls() {
    const QListWidgetItem* item = m_list->currentItem();
    // No selection gives an empty name.
    m_strScript = item && m_list->currentRow() >= 0 ? item->text() : QString();
    return true;
}

void CControlPanelScriptIncludeDlg::SelectionChanged() {
    ReadControls();
    OkButton()->setEnabled(m_list->currentRow() >= 0);
    LoadPreview();
    m_preview->setPlainText(m_strPreview);
}

void CControlPanelScriptIncludeDlg::EntryDoubleClicked() {
    ReadControls();
    // A double click confirms the dialog only when it yields a name.
    if (!m_strScript.isEmpty()) accept();
}

void CControlPanelScriptIncludeDlg::GetScriptCommand(QString& text) {
    text = FlowDialogTexts::IncludeCommand(m_strScript);
}
