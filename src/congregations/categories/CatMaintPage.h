#pragma once
#include "CategoriesTable.h"
#include "MFCPropertyPage.h"

#include <QHash>

#include <vector>

class CSeparatorLine;
class QListWidget;
class QPushButton;

// "Categories" page of the maintenance sheet: the talk categories of [Public
// Talk Categories], listed as "description (code)" with the row's id as item
// data (Qt::UserRole). Every change goes to the database at once. The built-in
// category "NS" ("Not Specified") is never listed, but its pair is in both maps,
// so it cannot be entered again.
class CCatMaintPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    explicit CCatMaintPage(QWidget* parent = nullptr);
    ~CCatMaintPage() override;

    bool OnSetActive() override;

    void FillCategoryList();
    void SelectCategory(int index);
    void SelectCategoryByText(const QString& description, const QString& code);
    void RemoveCategoryItem(int index, const QString& code, const QString& description);
    void AddNewCategoryItem(const QString& description, const QString& code);
    void UpdateControls();

    void OnSelchangeCategories();
    void OnNewEntry();
    void OnDeleteEntry();
    void OnExport();
    void OnImport();

    // The code between the last "(" and the last ")" of an item text.
    static bool GetCodeFromItemText(const QString& itemText, QString& code);
    // The text before the last " (" of an item text.
    static bool GetDescriptionFromItemText(const QString& itemText, QString& description);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void InitMembers() { m_nCurrentIndex = 0; }
    void addItem(int id, const QString& description, const QString& code);
    void rememberCode(const QString& description, const QString& code);
    QString notSpecified() const;

    QListWidget* m_lbCategories;
    QPushButton* m_new;
    QPushButton* m_delete;
    QPushButton* m_import;
    QPushButton* m_export;
    std::vector<CSeparatorLine*> m_separators; // owned by the layouts
    int m_nCurrentIndex = 0;
    QHash<QString, QString> m_codeMap;        // code -> description
    QHash<QString, QString> m_descriptionMap; // description -> code
    // The rows the list was last filled from, while its items are still those.
    QList<CCategoryRow> m_listedRows;
    QString m_listedNotSpecified;
    bool m_listMatchesRows = false;
};
