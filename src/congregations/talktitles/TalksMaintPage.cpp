/*
 * Builds the talk-title page and keeps its number box, tree selection and buttons in agreement.
 * Activation fills the tree from the database, puts the first talk's number in the box and jumps
 * to that talk. From then on the link runs both ways: a new number in the box selects a talk, and
 * a new current item writes its number back, with the comparison in SetNumberBoxText ending the
 * circle. Each command button leads to its handler, and the static table operations at the end
 * work without a page.
 */
#include "TalksMaintPage.h"

#include "CongregationRecord.h"
#include "Services.h"
#include "TalkTitleTable.h"
#include "TalkTreeImages.h"
#include "TalkTreeItem.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

// The tree root and the search pointers start null and the tree stays empty until OnSetActive
// fills it, so a handler that can run before then has to cope with a missing root.
CTalksMaintPage::CTalksMaintPage(QWidget* parent)
    : CMFCPropertyPage(QStringLiteral("Tessary"), QStringLiteral("zvq-public-talks-tab.html"), parent),
      m_findDate(ZeroRecordDate()), m_images(CTalkTreeImages::Create()), m_numberBox(new QLineEdit(this)),
      m_tree(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("TalksMaintPage"));
    BuildLayout();
}

// The tree's items go with the tree, and each talk item frees its record.
CTalksMaintPage::~CTalksMaintPage() = default;

void CTalksMaintPage::BuildLayout() {
    m_numberBox->setObjectName(QStringLiteral("talkNumberBox"));
    // The pattern lets an empty text through, which the page needs: the box is emptied whenever no
    // talk is selected.
    m_numberBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_numberBox));
    m_tree->setObjectName(QStringLiteral("talkTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setIconSize(QSize(16, 16));

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default in Qt; with that off, Enter in the number box
        // presses none of these.
        b->setAutoDefault(false);
        return b;
    };
    m_import = button("Impo&rt", "importButton");
    m_export = button("Expor&t", "exportButton");
    m_add = button("Add Talk", "addTalkButton");
    m_delete = button("&Delete Talk", "deleteTalkButton");
    m_modify = button("Modify Talk", "modifyTalkButton");
    m_changeNumber = button("Change Talk Number", "changeTalkNumberButton");
    m_find = button("F&ind", "findButton");
    m_findNext = button("Find Ne&xt", "findNextButton");

    auto* buttons = new QGridLayout;
    // Each pair fills one column, its first button above its second. A dividing line two rows high
    // stands before each pair but the first, so the pairs land in columns 0, 2, 4 and 6 and the
    // lines in 1, 3 and 5.
    QPushButton* pairs[][2] = {
        {m_import, m_export}, {m_add, m_delete}, {m_modify, m_changeNumber}, {m_find, m_findNext}};
    int column = 0;
    for (auto& pair : pairs) {
        if (column > 0) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            buttons->addWidget(line, 0, column++, 2, 1);
        }
        buttons->addWidget(pair[0], 0, column);
        buttons->addWidget(pair[1], 1, column++);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_numberBox);
    layout->addWidget(m_tree, 1);
    layout->addWidget(separator);
    layout->addLayout(buttons);

    connect(m_import, &QPushButton::clicked, this, &CTalksMaintPage::OnImport);
    connect(m_export, &QPushButton::clicked, this, &CTalksMaintPage::OnExport);
    connect(m_add, &QPushButton::clicked, this, &CTalksMaintPage::OnAddTalk);
    connect(m_delete, &QPushButton::clicked, this, &CTalksMaintPage::OnDeleteTalk);
    connect(m_modify, &QPushButton::clicked, this, &CTalksMaintPage::OnModifyTalk);
    connect(m_changeNumber, &QPushButton::clicked, this, &CTalksMaintPage::OnChangeTalkNumber);
    connect(m_find, &QPushButton::clicked, this, &CTalksMaintPage::OnFind);
    connect(m_findNext, &QPushButton::clicked, this, &CTalksMaintPage::OnFindNext);
    connect(m_numberBox, &QLineEdit::textChanged, this, &CTalksMaintPage::OnChangeNumberBox);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnSelchangedTalkTree(current); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CTalksMaintPage::OnDblclkTalkTree);
    // The history and speaker lines of a talk are built only when it is opened, so this connection
    // is what makes them appear.
    connect(m_tree, &QTreeWidget::itemExpanded, this, &CTalksMaintPage::AddPendingLines);
}

bool CTalksMaintPage::OnSetActive() {
    FillTalkTree();
    // FillTalkTree has set m_nTalkNumber to the first talk it read. If the box already shows that
    // number no signal comes, hence the direct call of OnChangeNumberBox that follows.
    SetNumberBoxText(QString::number(m_nTalkNumber));
    OnChangeNumberBox();
    UpdateButtons();
    return CMFCPropertyPage::OnSetActive();
}

void CTalksMaintPage::SetNumberBoxText(const QString& text) {
    // A change of text runs the jump to that talk, as typing does.
    if (m_numberBox->text() != text) m_numberBox->setText(text);
}

void CTalksMaintPage::OnChangeNumberBox() {
    const QString text = m_numberBox->text();
    if (text.isEmpty()) return;
    bool isNumber = false;
    const unsigned number = text.toUInt(&isNumber);
    // Digits beyond the range of unsigned fail here too: 4294967295 converts, 4294967296 does not,
    // and the selection stays where it was.
    if (!isNumber) return;
    // The number is kept even when no talk has it, so m_nTalkNumber does not prove that a talk
    // exists.
    m_nTalkNumber = number;
    CTalkTreeItem* found = nullptr;
    for (CTalkTreeItem* item : TalkItems()) {
        if (unsigned(item->Record().TalkNumber) == number) {
            found = item;
            break;
        }
    }
    if (!found) return;
    m_tree->setUpdatesEnabled(false);
    // The second argument of ExpandBranch means collapse. The whole tree is closed and only the
    // root opened again, so the talk found is the one left open. A talk was found, so m_root is
    // not null here.
    ExpandBranch(m_root, true);
    m_root->setExpanded(true);
    SelectTalkItem(found);
    m_tree->setUpdatesEnabled(true);
    // SelectTalkItem gives the focus to the tree. It is taken back so that typing can go on: the 1
    // of "12" jumps to talk 1, and the 2 must still reach the box.
    m_numberBox->setFocus();
}

void CTalksMaintPage::OnSelchangedTalkTree(QTreeWidgetItem* current) {
    CTalkTreeItem* talkItem = nullptr;
    CTalkTitleRecord* record = nullptr;
    // A detail, history or speaker line counts as its talk, so the editing buttons stay enabled on
    // those lines as well.
    const bool isTalk = GetTalkOfItem(current, talkItem, record);
    if (isTalk) {
        m_nTalkNumber = unsigned(record->TalkNumber);
        SetNumberBoxText(QString::number(m_nTalkNumber));
    } else {
        SetNumberBoxText(QString());
    }
    SetEditingEnabled(isTalk);
}

void CTalksMaintPage::SetEditingEnabled(bool enable) {
    m_delete->setEnabled(enable);
    m_modify->setEnabled(enable);
    m_changeNumber->setEnabled(enable);
}

void CTalksMaintPage::OnDblclkTalkTree() {
    QTreeWidgetItem* selected = m_tree->currentItem();
    // A double click on a line below a talk edits that talk, since OnModifyTalk looks up the owner
    // itself.
    if (selected && selected != m_root) OnModifyTalk();
}

void CTalksMaintPage::UpdateButtons() {
    int items = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        ++items;
    // The root counts as one item, so two or more means that at least one talk is listed.
    const bool listed = items >= 2;
    // Only direct children are switched; the inner widgets of the tree follow the tree itself.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(listed);
    if (listed) {
        m_export->setEnabled(true);
        m_delete->setEnabled(true);
        m_find->setEnabled(true);
        // Find Next stays off until FindNextMatch has a hit, so a call of this method also ends a
        // running search for the user.
        m_findNext->setEnabled(false);
    } else {
        m_add->setEnabled(true);
        m_import->setEnabled(true);
        CServices::message(QStringLiteral("There are no entries in this database currently."),
                           MsgIcon::Warning);
    }
}

bool CTalksMaintPage::AddTalkTitle(int talkNumber, const QString& theme, const QString& category,
                                   int timesHeard, const QDateTime& lastHeard, const QDateTime& outlineDate,
                                   bool digitalMedia, bool exclude, const QDateTime& excludeFrom,
                                   const QString& notes) {
    // Only the values are passed on and no page member is touched. A caller with an open page must
    // bring its tree and history up to date itself, as OnAddTalk does.
    return CTalkTitleTable::AddTalkTitle(talkNumber, theme, category, timesHeard, lastHeard, outlineDate,
                                         digitalMedia, exclude, excludeFrom, notes);
}

bool CTalksMaintPage::ChangeTalkNumber(const QString& oldNumber, const QString& newNumber,
                                       const QString& theme, bool askFirst) {
    return CTalkTitleTable::ChangeTalkNumber(oldNumber, newNumber, theme, askFirst);
}

bool CTalksMaintPage::SetDigitalMedia(const QString& talkNumber, bool hasDigitalMedia) {
    return CTalkTitleTable::SetDigitalMedia(talkNumber, hasDigitalMedia);
}
