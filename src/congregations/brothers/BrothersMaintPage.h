#pragma once
#include "BrotherRecord.h"
#include "MFCPropertyPage.h"

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Brothers" page of the maintenance sheet: the local brothers and their ten
// duties. One brother is edited at a time; the edits wait for "Apply Changes"
// or "Cancel Changes" while the page's own modified flag is set. New Brother,
// Delete Brother and the file buttons change the table at once.
//
// The page owns the records in m_records; each list item carries a non-owning
// pointer to its record (QVariant::fromValue<void*>, Qt::UserRole).
class CBrothersMaintPage : public CMFCPropertyPage {
    Q_OBJECT
public:
    explicit CBrothersMaintPage(QWidget* parent = nullptr);
    ~CBrothersMaintPage() override;

    bool OnSetActive() override;
    bool OnKillActive() override;

    void FillBrotherList();
    void ClearBrotherList();
    void OnSelchangeBrothers();
    void EnableBrotherControls(bool warnIfEmpty);
    bool GetModifiedFlag() const { return m_bModified; }
    void SetModifiedFlag(bool modified) { m_bModified = modified; }

    void OnBrotherFieldChanged();
    void OnApplyChanges();
    void OnCancelChanges();
    void OnNewBrother();
    void OnDeleteBrother();
    void OnImport();
    void OnExport();

private:
    struct DutyBox {
        QCheckBox* box;
        bool CBrothersMaintPage::*value;
        bool CBrotherRecord::*field;
    };

    void buildLayout();
    // Controls to members when saving, members to controls otherwise.
    void DoDataExchange(bool save);
    int selectedRow() const;
    void selectRow(int row);
    CBrotherRecord* recordAt(int row) const;
    int addItem(CBrotherRecord* brother);
    void copyToRecord(CBrotherRecord& brother) const;
    void copyFromRecord(const CBrotherRecord& brother);

    std::vector<std::unique_ptr<CBrotherRecord>> m_records;

    QListWidget* m_lbBrothers;
    QLineEdit* m_name;
    QGroupBox* m_brotherGroup;
    QGroupBox* m_assignmentsGroup;
    std::array<DutyBox, 10> m_duties;
    QPushButton* m_import;
    QPushButton* m_export;
    QPushButton* m_apply;
    QPushButton* m_cancel;
    QPushButton* m_new;
    QPushButton* m_delete;

    QString m_strBrotherName;
    bool m_bChairman = false;
    bool m_bReader = false;
    bool m_bConductorWT = false;
    bool m_bInterpreter = false;
    bool m_bHospitality = false;
    bool m_bMiscellaneous = false;
    bool m_bMiscellaneous2 = false;
    bool m_bMiscellaneous3 = false;
    bool m_bHost = false;
    bool m_bCoHost = false;
    bool m_bModified = false;
};
