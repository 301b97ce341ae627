#pragma once
#include <QWidget>
#include <memory>
#include <vector>

class CMFCPropertyGridProperty;
class CPropertyValueDelegate;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// A property grid: groups and named values in two columns, edited in place,
// with the chosen property's name and description underneath.
class CMFCPropertyGridCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CMFCPropertyGridCtrl(QWidget* parent = nullptr);
    ~CMFCPropertyGridCtrl() override;

    // Takes the property; answers its index.
    int AddProperty(CMFCPropertyGridProperty* property);
    void RemoveAll();
    int GetPropertyCount() const { return int(m_properties.size()); }
    CMFCPropertyGridProperty* GetProperty(int index) const;
    void ExpandAll(bool expand = true);
    // The width of the names column; until set, it fits the names.
    void SetLeftColumnWidth(int width);
    int GetLeftColumnWidth() const;
    void EnableDescriptionArea(bool enable = true);
    void SetDescriptionRows(int rows);

    CMFCPropertyGridProperty* GetCurSel() const;
    void SetCurSel(CMFCPropertyGridProperty* property);
    // Opens the in-place editor of a value property; answers it (null for a group or a greyed one).
    QWidget* EditItem(CMFCPropertyGridProperty* property);
    // Ends the editing, keeping what was typed.
    void EndEditItem();
    QTreeWidget* Tree() const { return m_tree; }

Q_SIGNALS:
    // The user changed a property's value.
    void PropertyChanged(CMFCPropertyGridProperty* property);

private:
    friend class CMFCPropertyGridProperty;
    CMFCPropertyGridProperty* propertyOf(const QTreeWidgetItem* item) const;
    void showDescription();

    std::vector<std::unique_ptr<CMFCPropertyGridProperty>> m_properties;
    QTreeWidget* m_tree;
    QLabel* m_description;
    CPropertyValueDelegate* m_delegate;
};
