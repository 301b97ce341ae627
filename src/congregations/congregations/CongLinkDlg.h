#pragma once
#include "DialogBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "Hyperlink Setting": a link's type (file://, http://, https://, mailto:) and
// its address; choosing another type swaps the prefix of the address.
class CCongLinkDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CCongLinkDlg(QWidget* parent = nullptr);

    // Before the dialog is shown: the link, and the type it names.
    void SetLink(const QString& link);
    QString GetLink() const { return m_strLink; }
    int GetLinkType() const { return m_nLinkType; }

    void OnSelChangeLinkType();
    void OnChangeLink();
    void OnBrowse();
    void UpdateButtons();

protected:
    void OnInitDialog() override;

private:
    // Controls to members when saving, members to controls otherwise.
    void DoDataExchange(bool save);

    int m_nLinkType = 0;
    QString m_strLink;
    QString m_strCurrentPrefix;
    bool m_bExchanging = false;

    QComboBox* m_type;
    QLineEdit* m_link;
    QPushButton* m_ok;
    QPushButton* m_browse;
};
