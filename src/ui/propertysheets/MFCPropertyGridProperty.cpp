/*
 * Holds one row's data and keeps its tree item in step with it. A property can be built, filled
 * and nested before it belongs to a grid; attach() later ties it and its sub-items to tree items,
 * and until then refresh() does nothing. The default editor is a plain line edit, which derived
 * classes replace by overriding the editor methods together.
 */
#include "MFCPropertyGridProperty.h"

#include "MFCPropertyGridCtrl.h"

#include <QLineEdit>
#include <QTreeWidgetItem>

namespace {
// Must equal ItemPropertyRole in MFCPropertyGridCtrl.cpp, which reads the address back.
constexpr int PropertyRole = Qt::UserRole;
}

CMFCPropertyGridProperty::CMFCPropertyGridProperty(const QString& groupName, quintptr data)
    : m_strName(groupName), m_data(data), m_bGroup(true) {}

CMFCPropertyGridProperty::CMFCPropertyGridProperty(const QString& name, const QVariant& value,
                                                   const QString& description, quintptr data)
    : m_strName(name), m_value(value), m_strDescription(description), m_data(data) {}

CMFCPropertyGridProperty::~CMFCPropertyGridProperty() = default;

bool CMFCPropertyGridProperty::AddSubItem(CMFCPropertyGridProperty* property) {
    // Ownership is taken before the check, so a property refused by a non-group is deleted here
    // and the caller must not use it after false.
    std::unique_ptr<CMFCPropertyGridProperty> owned(property);
    if (!m_bGroup || !property) return false;
    property->m_parent = this;
    m_subItems.push_back(std::move(owned));
    // A group already in a grid gives the new property a row at once; otherwise attach() creates
    // it when the group is added.
    if (m_item) property->attach(m_grid, new QTreeWidgetItem(m_item));
    return true;
}

CMFCPropertyGridProperty* CMFCPropertyGridProperty::GetSubItem(int index) const {
    return index >= 0 && index < int(m_subItems.size()) ? m_subItems[size_t(index)].get() : nullptr;
}

// Updates the row but emits nothing: PropertyChanged comes from the grid's delegate, for user
// edits only.
void CMFCPropertyGridProperty::SetValue(const QVariant& value) {
    m_value = value;
    refresh();
}

void CMFCPropertyGridProperty::Enable(bool enable) {
    m_bEnabled = enable;
    refresh();
}

QWidget* CMFCPropertyGridProperty::CreateInPlaceEdit(QWidget* parent) const {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

void CMFCPropertyGridProperty::SetEditorValue(QWidget* editor) const {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(m_value.toString());
}

// The result is text whatever type the value had, so a property made with the number 5 holds a
// string once edited. An editor of another kind leaves the value as it is.
QVariant CMFCPropertyGridProperty::ValueFromEditor(const QWidget* editor) const {
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor)) return edit->text();
    return m_value;
}

void CMFCPropertyGridProperty::WatchEditor(QWidget*, const std::function<void()>&) const {}

QString CMFCPropertyGridProperty::FormatProperty() const {
    return m_value.toString();
}

void CMFCPropertyGridProperty::attach(CMFCPropertyGridCtrl* grid, QTreeWidgetItem* item) {
    m_grid = grid;
    m_item = item;
    item->setData(0, PropertyRole, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    if (m_bGroup) {
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        // Spanning works only for an item already in a tree, which holds because callers create
        // the item under its tree or parent item.
        item->setFirstColumnSpanned(true);
    }
    refresh();
    for (const auto& sub : m_subItems)
        sub->attach(grid, new QTreeWidgetItem(item));
}

void CMFCPropertyGridProperty::refresh() {
    if (!m_item) return;
    m_item->setText(0, m_strName);
    if (!m_bGroup) {
        m_item->setText(1, FormatProperty());
        m_item->setIcon(1, FormatIcon());
    }
    // Flags are rebuilt from nothing each time: a disabled row stays selectable only, and a group
    // is never editable.
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (m_bEnabled) flags |= Qt::ItemIsEnabled;
    if (m_bEnabled && !m_bGroup) flags |= Qt::ItemIsEditable;
    m_item->setFlags(flags);
}
