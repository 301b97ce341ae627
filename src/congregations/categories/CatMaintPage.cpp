/*
 * Shows the categories in a list and keeps the items, the two lookup maps and m_nCurrentIndex in
 * step with the database. Entering the page fills the list, selects an item and updates the
 * buttons, in that order. Adding and deleting change the database first, then the list and maps,
 * and finish with the same selecting and updating. Changes the code makes to the items or the
 * selection run with the list's signals blocked, so OnSelchangeCategories does not run halfway
 * through them. m_listMatchesRows records whether the items still mirror the rows last read, which
 * lets a later fill keep them.
 */
#include "CatMaintPage.h"

#include "CategoriesTable.h"
#include "EditDlg.h"
#include "LumevoApp.h"
#include "SeparatorLine.h"
#include "Services.h"
#include "SortedList.h"
#include "TextSizeDelegate.h"
#include "WaitCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int IdleMessageId = 57345;
constexpr int NotSpecifiedId = 12364;
constexpr int NoEntriesId = 321001;
constexpr int EnterCategoryId = 321008;
constexpr int EnterCodeId = 321009;
constexpr int CodeExistsId = 321010;
constexpr int DescriptionExistsId = 321011;
constexpr int NoCodeId = 321012;
constexpr int InUseId = 321013;
constexpr int ReadingEntryId = 321017;

CLumevoApp& app() {
    return *AfxGetApp();
}

void showMessage(int id, MsgIcon icon) {
    CServices::message(app().LoadString(id), icon, MsgButtons::Ok, id);
}

QPushButton* button(const char* objectName, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(objectName));
    // In a dialog, an auto-default button can be triggered by the Enter key, which would start an
    // import or a deletion unasked.
    b->setAutoDefault(false);
    return b;
}
} // namespace

CCatMaintPage::CCatMaintPage(QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Categories"), QStringLiteral("zvq-categories-tab.html"), parent),
      m_lbCategories(new QListWidget), m_new(button("newEntry", "Ne&w Entry")),
      m_delete(button("deleteEntry", "&Delete Entry")), m_import(button("import", "Impo&rt")),
      m_export(button("export", "Expor&t")) {
    setObjectName(QStringLiteral("CatMaintPage"));
    InitMembers();
    m_lbCategories->setObjectName(QStringLiteral("categories"));
    m_lbCategories->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lbCategories->setItemDelegate(new CTextSizeDelegate(m_lbCategories));
    auto* group = new QGroupBox(QStringLiteral("&Categories:"));
    (new QVBoxLayout(group))->addWidget(m_lbCategories);
    // The separators go into the layouts as items, not widgets, so the layouts only reserve their
    // space. m_separators remembers them for paintEvent, which draws them.
    const auto separator = [this](Qt::Orientation orientation) {
        m_separators.push_back(new CSeparatorLine(this, orientation));
        return m_separators.back();
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_import);
    buttons->addWidget(m_export);
    buttons->addItem(separator(Qt::Vertical));
    buttons->addStretch();
    buttons->addItem(separator(Qt::Vertical));
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addItem(separator(Qt::Horizontal));
    layout->addLayout(buttons);

    connect(m_lbCategories, &QListWidget::itemSelectionChanged, this, &CCatMaintPage::OnSelchangeCategories);
    connect(m_new, &QPushButton::clicked, this, &CCatMaintPage::OnNewEntry);
    connect(m_delete, &QPushButton::clicked, this, &CCatMaintPage::OnDeleteEntry);
    connect(m_import, &QPushButton::clicked, this, &CCatMaintPage::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CCatMaintPage::OnExport);
}

CCatMaintPage::~CCatMaintPage() = default;

void CCatMaintPage::paintEvent(QPaintEvent* event) {
    CMFCPropertyPage::paintEvent(event);
    QPainter painter(this);
    for (const CSeparatorLine* line : m_separators)
        line->Paint(painter);
}

bool CCatMaintPage::OnSetActive() {
    // The fill drops the selection, so the index from the last visit is applied afterwards and
    // clamped to the new count. UpdateControls comes last because it depends on that count.
    FillCategoryList();
    SelectCategory(m_nCurrentIndex);
    UpdateControls();
    return CMFCPropertyPage::OnSetActive();
}

QString CCatMaintPage::notSpecified() const {
    return app().LoadString(NotSpecifiedId);
}

void CCatMaintPage::FillCategoryList() {
    WaitCursor wait;
    // The maps are rebuilt on every fill, even when the items are kept. If the read fails, they
    // hold just the built-in pair.
    m_codeMap.clear();
    m_descriptionMap.clear();
    const QString ns = notSpecified();
    m_codeMap.insert(QStringLiteral("NS"), ns);
    m_descriptionMap.insert(ns, QStringLiteral("NS"));
    QList<CCategoryRow> rows;
    bool read = true;
    try {
        rows = CCategoriesTable::Load(*app().GetDatabase());
    } catch (const CDBException& e) {
        read = false;
        // Without this, a later fill that reads the same rows again would keep the list as it is
        // now, which is empty.
        m_listMatchesRows = false;
        {
            const QSignalBlocker blocker(m_lbCategories);
            m_lbCategories->clear();
        }
        CServices::message(e.m_strError, MsgIcon::Error);
    }
    if (read) {
        // Entering the page again over the same rows keeps the items, so the list need not
        // build and lay them out again; only the current item is dropped, as a refill would.
        const bool keep = m_listMatchesRows && rows == m_listedRows && ns == m_listedNotSpecified;
        {
            const QSignalBlocker blocker(m_lbCategories);
            if (keep)
                m_lbCategories->setCurrentRow(-1);
            else
                m_lbCategories->clear();
        }
        int count = 0;
        for (const CCategoryRow& row : rows) {
            app().SetStatusBarMessage(ReadingEntryId, ++count);
            // The built-in category is recognised by its description, not its code. It is still
            // counted: with 12 rows including it, the status bar runs to 12 while 11 items are
            // listed.
            if (row.description == ns) continue;
            if (keep)
                rememberCode(row.description, row.code);
            else
                addItem(row.id, row.description, row.code);
        }
        m_listedRows = rows;
        m_listedNotSpecified = ns;
        // Set after the loop, because each addItem call clears it.
        m_listMatchesRows = true;
    }
    app().SetProgress(IdleMessageId, -1);
}

void CCatMaintPage::rememberCode(const QString& description, const QString& code) {
    // Inserting replaces the value of an existing key, so of two rows with the same code the later
    // description is kept.
    m_codeMap.insert(code, description);
    m_descriptionMap.insert(description, code);
}

void CCatMaintPage::addItem(int id, const QString& description, const QString& code) {
    rememberCode(description, code);
    // Items added outside a fill no longer match the rows it read.
    m_listMatchesRows = false;
    const QSignalBlocker blocker(m_lbCategories);
    // GetCodeFromItemText and GetDescriptionFromItemText take this text apart and
    // SelectCategoryByText rebuilds it, so the format has to change in all of them together.
    CSortedList::AddString(m_lbCategories, description + QStringLiteral(" (") + code + QLatin1Char(')'), id);
}

void CCatMaintPage::SelectCategory(int index) {
    {
        const QSignalBlocker blocker(m_lbCategories);
        const int count = m_lbCategories->count();
        if (count == 0 || index < 0) {
            m_lbCategories->setCurrentRow(-1);
            m_lbCategories->clearSelection();
        } else {
            // An index past the end selects the last item: index 3 with 3 items left gives row 2.
            m_lbCategories->setCurrentRow(std::min(index, count - 1));
        }
    }
    // The index is taken from the real selection, so it is -1 whenever nothing is selected,
    // whatever was asked for.
    const QList<QListWidgetItem*> selected = m_lbCategories->selectedItems();
    m_nCurrentIndex = selected.isEmpty() ? -1 : m_lbCategories->row(selected.front());
}

void CCatMaintPage::SelectCategoryByText(const QString& description, const QString& code) {
    SelectCategory(CSortedList::FindString(m_lbCategories, QStringLiteral("%1 (%2)").arg(description, code)));
}

void CCatMaintPage::RemoveCategoryItem(int index, const QString& code, const QString& description) {
    if (index < 0 || index >= m_lbCategories->count()) return;
    {
        const QSignalBlocker blocker(m_lbCategories);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete m_lbCategories->takeItem(index);
    }
    m_listMatchesRows = false;
    m_codeMap.remove(code);
    m_descriptionMap.remove(description);
}

void CCatMaintPage::AddNewCategoryItem(const QString& description, const QString& code) {
    int id = 0;
    // The row is read back because its id is assigned by the database and OnDeleteEntry needs it.
    // If no row matches, nothing is added to the list.
    if (CCategoriesTable::FindRow(*app().GetDatabase(), code, description, id))
        addItem(id, description, code);
}

void CCatMaintPage::UpdateControls() {
    const bool items = m_lbCategories->count() > 0;
    m_lbCategories->setEnabled(items);
    m_delete->setEnabled(items);
    m_export->setEnabled(items);
    // An empty table can still be filled.
    m_new->setEnabled(true);
    m_import->setEnabled(true);
    // This runs on each call with an empty list, so the message also appears after the last entry
    // is deleted.
    if (!items) showMessage(NoEntriesId, MsgIcon::Warning);
}

void CCatMaintPage::OnSelchangeCategories() {
    const QList<QListWidgetItem*> selected = m_lbCategories->selectedItems();
    m_nCurrentIndex = selected.isEmpty() ? -1 : m_lbCategories->row(selected.front());
    UpdateControls();
}

void CCatMaintPage::OnNewEntry() {
    CEditDlg dialog(this);
    dialog.SetShowSecondField(true);
    dialog.SetPrompt(EnterCategoryId);
    dialog.SetSecondPrompt(EnterCodeId);
    if (dialog.DoModal() != IDOK) return;
    const QString description = CSortedList::StoredName(dialog.GetValue());
    const QString code = CSortedList::StoredName(dialog.GetSecondValue());
    // Codes are compared exactly, by a lookup of the key.
    if (m_codeMap.contains(code)) {
        showMessage(CodeExistsId, MsgIcon::Error);
        return;
    }
    // Descriptions are compared with CSortedList::Equal rather than by hash key, so each known one
    // has to be tried.
    const QList<QString> descriptions = m_descriptionMap.keys();
    if (std::any_of(descriptions.cbegin(), descriptions.cend(), [&description](const QString& known) {
            return CSortedList::Equal(known, description);
        })) {
        showMessage(DescriptionExistsId, MsgIcon::Error);
        return;
    }
    try {
        // The insert comes first, so that when it throws, the list and the maps are still
        // unchanged.
        CCategoriesTable::Insert(*app().GetDatabase(), code, description);
        AddNewCategoryItem(description, code);
        SelectCategoryByText(description, code);
        UpdateControls();
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}

void CCatMaintPage::OnDeleteEntry() {
    const QListWidgetItem* item = m_nCurrentIndex >= 0 ? m_lbCategories->item(m_nCurrentIndex) : nullptr;
    QString code;
    // Without a selected item the text is empty, no code is found and the method returns here.
    // Past this check item is not null.
    if (!GetCodeFromItemText(item ? item->text() : QString(), code)) {
        showMessage(NoCodeId, MsgIcon::Error);
        return;
    }
    try {
        CDatabase& database = *app().GetDatabase();
        if (CCategoriesTable::IsInUse(database, code)) {
            showMessage(InUseId, MsgIcon::Error);
            return;
        }
        CCategoriesTable::Delete(database, item->data(Qt::UserRole).toInt());
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
        return;
    }
    // Blocked signals leave m_nCurrentIndex at the removed position, so SelectCategory then picks
    // the item that moved up, or the new last one.
    RemoveCategoryItem(m_nCurrentIndex, code, m_codeMap.value(code));
    SelectCategory(m_nCurrentIndex);
    UpdateControls();
}

bool CCatMaintPage::GetCodeFromItemText(const QString& itemText, QString& code) {
    const qsizetype open = itemText.lastIndexOf(QLatin1Char('('));
    const qsizetype close = itemText.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < 0) return false;
    // "Music (A) (12)" has its last brackets at 10 and 13, so two characters from 11 give "12". If
    // the last ")" stands before the last "(", the length is clamped to 0 and the code is empty,
    // still with true returned.
    code = itemText.mid(open + 1, std::max<qsizetype>(close - open - 1, 0));
    return true;
}

bool CCatMaintPage::GetDescriptionFromItemText(const QString& itemText, QString& description) {
    // "Music (A) (12)" is cut at position 9 and gives "Music (A)", so brackets inside a
    // description survive.
    const qsizetype end = itemText.lastIndexOf(QStringLiteral(" ("));
    if (end < 0) return false;
    description = itemText.left(end);
    return true;
}
