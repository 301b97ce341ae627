#pragma once
#include "DialogBase.h"

#include <QDateTime>

class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;

// Asks what to look for in a maintenance list: a text, a number or a date, as
// the caller allows, with a match rule. The search itself is the caller's.
class CDBFindDlg : public CDialogBase {
    Q_OBJECT
public:
    enum FindType { Text = 0, Number = 1, Date = 2 };
    static constexpr int MinNumber = 1;
    static constexpr int MaxNumber = 9999;

    explicit CDBFindDlg(QWidget* parent = nullptr);

    void EnableTextSearch(bool allow) { m_allowed[Text] = allow; }
    void EnableNumberSearch(bool allow) { m_allowed[Number] = allow; }
    void EnableDateSearch(bool allow) { m_allowed[Date] = allow; }

    int GetFindType() const { return m_nFindType; }
    QString GetFindText() const { return m_strFindText; }
    int GetFindNumber() const { return m_nFindNumber; }
    QDateTime GetFindDate() const { return m_findDate; }
    // 0 whole field, 1 any part of the field, 2 start of the field.
    int GetMatchMode() const { return m_nMatch; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void selectKind(int kind);

    int m_nFindType = Text;
    int m_nFindNumber = 1;
    QString m_strFindText;
    int m_nMatch = 1;
    QDateTime m_findDate;
    bool m_allowed[3] = {true, true, true};

    QButtonGroup* m_kinds;
    QLineEdit* m_text;
    QLineEdit* m_number;
    QDateTimeEdit* m_date;
    QComboBox* m_match;
};
