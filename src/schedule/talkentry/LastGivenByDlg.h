#pragma once
#include "DialogBase.h"

#include <QDateTime>
#include <QString>

class CDatabase;
class QListWidget;

// "Talk XXX Last Given By...": who gave the talk in the local congregation the
// last five times before the date. Only reads; Cancel, Escape and the close
// box end it.
class CLastGivenByDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CLastGivenByDlg(QWidget* parent = nullptr);

    void SetTalkNumber(const QString& talkNumber) { m_strTalkNumber = talkNumber; }
    void SetDate(const QDateTime& date) { m_dtDate = date; }

protected:
    void OnInitDialog() override;

private:
    QListWidget* m_list;
    CDatabase* m_pDatabase = nullptr;
    QDateTime m_dtDate;
    QString m_strTalkNumber;
};
