/*
 * Shows properties as rows of a two-column tree and edits the value column in place. Each row
 * carries the raw address of its property, so the tree and the delegate find the property through
 * the row, while the grid owns the top-level properties and each group owns its own. An edit runs
 * from the delegate through the property: it builds the editor, fills it, reads it back and stores
 * the result, after which PropertyChanged is emitted. Since rows point at properties, the rows
 * must go before the properties are deleted.
 */
#include "MFCPropertyGridCtrl.h"

#include "MFCPropertyGridProperty.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The same role as PropertyRole in MFCPropertyGridProperty.cpp, where attach() writes the address;
// the two must stay equal or the lookups here find nothing.
constexpr int ItemPropertyRole = Qt::UserRole;

// The address sits in column 0 only, so an index in the value column is first moved to its sibling
// there. A row without the data converts to 0, which gives null.
CMFCPropertyGridProperty* propertyAt(const QModelIndex& index) {
    return reinterpret_cast<CMFCPropertyGridProperty*>(
        index.siblingAtColumn(0).data(ItemPropertyRole).value<quintptr>());
}
} // namespace

// Edits the value column through the property's own editor.
class CPropertyValueDelegate : public QStyledItemDelegate {
public:
    explicit CPropertyValueDelegate(CMFCPropertyGridCtrl& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    // Returning null keeps the cell closed: names, groups and disabled properties have no editor.
    // The editor is remembered so that Finish() can end the editing from outside the view.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const CMFCPropertyGridProperty* property = propertyAt(index);
        if (index.column() != 1 || !property || property->IsGroup() || !property->IsEnabled()) return nullptr;
        QWidget* editor = property->CreateInPlaceEdit(parent);
        m_editor = editor;
        auto* self = const_cast<CPropertyValueDelegate*>(this);
        // A late commit from an editor that has since been replaced is ignored; otherwise it would
        // close the newer one.
        property->WatchEditor(editor, [self, editor] {
            if (self->m_editor == editor) self->Finish();
        });
        return editor;
    }
    // Forgets the editor only if it is still the current one, as another may have been created
    // before this one is destroyed.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == m_editor) m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (const CMFCPropertyGridProperty* property = propertyAt(index)) property->SetEditorValue(editor);
    }
    // An unchanged value is dropped here, so opening and closing an editor raises no signal. The
    // new value is stored before the signal, so listeners already read it from the property.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        CMFCPropertyGridProperty* property = propertyAt(index);
        if (!property) return;
        const QVariant value = property->ValueFromEditor(editor);
        if (value == property->GetValue()) return;
        property->SetValue(value);
        Q_EMIT m_grid.PropertyChanged(property);
    }

    QWidget* Editor() const { return m_editor; }
    // Commits before closing, because the value is read from the editor widget. The local copy is
    // needed as closing leads to destroyEditor(), which resets m_editor.
    void Finish() {
        if (!m_editor) return;
        QWidget* editor = m_editor;
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor);
    }

private:
    CMFCPropertyGridCtrl& m_grid;
    mutable QWidget* m_editor = nullptr;
};

CMFCPropertyGridCtrl::CMFCPropertyGridCtrl(QWidget* parent)
    : QWidget(parent), m_tree(new QTreeWidget(this)), m_description(new QLabel(this)),
      m_delegate(new CPropertyValueDelegate(*this)) {
    m_tree->setObjectName(QStringLiteral("properties"));
    m_tree->setColumnCount(2);
    m_tree->header()->hide();
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The view does not take ownership of a delegate; this one is deleted as a child of the grid.
    m_tree->setItemDelegate(m_delegate);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_description->setFrameShape(QFrame::StyledPanel);
    m_description->setTextFormat(Qt::RichText);
    // Comes after the frame shape is set, since the height includes the frame width.
    SetDescriptionRows(3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_description);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CMFCPropertyGridCtrl::showDescription);
}

// Members are destroyed before the child widgets, so without this the rows would outlive the
// properties they point at.
CMFCPropertyGridCtrl::~CMFCPropertyGridCtrl() {
    m_tree->clear();
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::propertyOf(const QTreeWidgetItem* item) const {
    return item ? reinterpret_cast<CMFCPropertyGridProperty*>(
                      item->data(0, ItemPropertyRole).value<quintptr>())
                : nullptr;
}

// Ownership passes to the grid, and attach() also builds the rows of any sub-items already added.
// The index counts top-level properties only; null is refused with -1.
int CMFCPropertyGridCtrl::AddProperty(CMFCPropertyGridProperty* property) {
    if (!property) return -1;
    m_properties.emplace_back(property);
    property->attach(this, new QTreeWidgetItem(m_tree));
    return int(m_properties.size()) - 1;
}

// Rows go first, while their properties still exist. The description is then cleared because no
// row is current.
void CMFCPropertyGridCtrl::RemoveAll() {
    m_tree->clear();
    m_properties.clear();
    showDescription();
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::GetProperty(int index) const {
    return index >= 0 && index < int(m_properties.size()) ? m_properties[size_t(index)].get() : nullptr;
}

void CMFCPropertyGridCtrl::ExpandAll(bool expand) {
    if (expand)
        m_tree->expandAll();
    else
        m_tree->collapseAll();
}

void CMFCPropertyGridCtrl::SetLeftColumnWidth(int width) {
    // A column that resizes to its contents would not keep a given width, so the mode changes
    // first, and the automatic fit ends for good.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_tree->header()->resizeSection(0, width);
}

int CMFCPropertyGridCtrl::GetLeftColumnWidth() const {
    return m_tree->header()->sectionSize(0);
}

void CMFCPropertyGridCtrl::EnableDescriptionArea(bool enable) {
    m_description->setVisible(enable);
}

// With a line spacing of 16 and a frame width of 1, three rows give 3 * 16 + (2 * 1 + 4) = 54
// pixels.
void CMFCPropertyGridCtrl::SetDescriptionRows(int rows) {
    const int frame = 2 * m_description->frameWidth() + 4;
    m_description->setFixedHeight(rows * m_description->fontMetrics().lineSpacing() + frame);
}

CMFCPropertyGridProperty* CMFCPropertyGridCtrl::GetCurSel() const {
    return propertyOf(m_tree->currentItem());
}

// Null, or a property not yet in a grid, leaves no row current.
void CMFCPropertyGridCtrl::SetCurSel(CMFCPropertyGridProperty* property) {
    m_tree->setCurrentItem(property ? property->m_item : nullptr);
}

QWidget* CMFCPropertyGridCtrl::EditItem(CMFCPropertyGridProperty* property) {
    // A property of another grid is refused, because its row belongs to another tree.
    if (!property || !property->m_item || property->m_grid != this) return nullptr;
    m_tree->setCurrentItem(property->m_item, 1);
    m_tree->editItem(property->m_item, 1);
    return m_delegate->Editor();
}

void CMFCPropertyGridCtrl::EndEditItem() {
    m_delegate->Finish();
}

void CMFCPropertyGridCtrl::showDescription() {
    const CMFCPropertyGridProperty* property = GetCurSel();
    if (!property) {
        m_description->clear();
        return;
    }
    // The label renders rich text, so both strings are escaped and a name such as "a<b" appears as
    // written. Passing both to one arg() call keeps a "%2" inside the name from being replaced.
    m_description->setText(
        QStringLiteral("<b>%1</b><br>%2")
            .arg(property->GetName().toHtmlEscaped(), property->GetDescription().toHtmlEscaped()));
}
