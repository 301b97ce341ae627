#pragma once
#include "ConfirmTalkDetails.h"
#include "DialogBase.h"
#include "ExchangeConfirmDialog.h"

class CHyperlink;
class QGroupBox;
class QLabel;

// "Tessary": has the next home exchange been confirmed? Shows the talk, the
// speaker with his notes and link, and the coordinator with his notes and the
// congregation's link. Yes gives IDYES, No IDNO, anything else IDCANCEL.
class CConfirmTalkDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CConfirmTalkDlg(QWidget* parent = nullptr);

    // Not owned; it must outlive the modal run.
    void SetTalkDetails(const CConfirmTalkDetails* details) { m_pDetails = details; }
    // Without details the dialog ends with IDCANCEL at once.
    int DoModal() override;

    CHyperlink* SpeakerLink() const { return m_speakerLink; }
    CHyperlink* CongregationLink() const { return m_congregationLink; }

protected:
    void OnInitDialog() override;

private:
    const CConfirmTalkDetails* m_pDetails = nullptr;
    QLabel* m_icon;
    QLabel* m_prompt;
    QLabel* m_talk;
    QLabel* m_speakerNotes;
    QLabel* m_coordinatorNotes;
    QGroupBox* m_speakerGroup;
    QGroupBox* m_coordinatorGroup;
    CHyperlink* m_speakerLink;
    CHyperlink* m_congregationLink;
};

// The exchange check's question, asked with the dialog above.
class CExchangeConfirmPrompt : public IExchangeConfirmDialog {
public:
    int ConfirmTalk(const CConfirmTalkDetails& details) override;
};
