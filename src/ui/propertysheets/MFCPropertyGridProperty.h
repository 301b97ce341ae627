#pragma once
#include <QIcon>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class CMFCPropertyGridCtrl;
class QTreeWidgetItem;
class QWidget;

// One line of a property grid: a group holding other properties, or a named
// value with a description and a number of the caller's.
class CMFCPropertyGridProperty {
public:
    // A group.
    explicit CMFCPropertyGridProperty(const QString& groupName, quintptr data = 0);
    // A value edited as text.
    CMFCPropertyGridProperty(const QString& name, const QVariant& value, const QString& description,
                             quintptr data = 0);
    virtual ~CMFCPropertyGridProperty();
    CMFCPropertyGridProperty(const CMFCPropertyGridProperty&) = delete;
    CMFCPropertyGridProperty& operator=(const CMFCPropertyGridProperty&) = delete;

    // Takes the property; only a group has sub-items.
    bool AddSubItem(CMFCPropertyGridProperty* property);
    int GetSubItemsCount() const { return int(m_subItems.size()); }
    CMFCPropertyGridProperty* GetSubItem(int index) const;
    CMFCPropertyGridProperty* GetParent() const { return m_parent; }

    bool IsGroup() const { return m_bGroup; }
    QString GetName() const { return m_strName; }
    QString GetDescription() const { return m_strDescription; }
    quintptr GetData() const { return m_data; }
    QVariant GetValue() const { return m_value; }
    void SetValue(const QVariant& value);
    void Enable(bool enable = true);
    bool IsEnabled() const { return m_bEnabled; }

    // The in-place editor and the text between it and the value.
    virtual QWidget* CreateInPlaceEdit(QWidget* parent) const;
    virtual void SetEditorValue(QWidget* editor) const;
    virtual QVariant ValueFromEditor(const QWidget* editor) const;
    // Editors that take a choice in one step call commit once it is made.
    virtual void WatchEditor(QWidget* editor, const std::function<void()>& commit) const;
    // The value as the grid shows it.
    virtual QString FormatProperty() const;
    virtual QIcon FormatIcon() const { return {}; }

private:
    friend class CMFCPropertyGridCtrl;
    void attach(CMFCPropertyGridCtrl* grid, QTreeWidgetItem* item);
    void refresh();

    QString m_strName;
    QVariant m_value;
    QString m_strDescription;
    quintptr m_data = 0;
    bool m_bGroup = false;
    bool m_bEnabled = true;
    CMFCPropertyGridProperty* m_parent = nullptr;
    std::vector<std::unique_ptr<CMFCPropertyGridProperty>> m_subItems;
    CMFCPropertyGridCtrl* m_grid = nullptr;
    QTreeWidgetItem* m_item = nullptr;
};
