#pragma once
#include "Hyperlink.h"

class QMenu;

// The link of a congregation or a speaker on the Congregations page. A right
// click offers to add, edit or remove it; a change is written to the bound row
// at once and into the bound record's link text. "file://" links open the path
// after the prefix.
class CCongHyperlink : public CHyperlink {
    Q_OBJECT
public:
    explicit CCongHyperlink(const QString& text = QString(), QWidget* parent = nullptr);

    // Binds the control to a row and the record's link text (not owned; null
    // unbinds it and empties the link); speaker tells [Congregation Speakers]
    // from [Congregations].
    void SetLinkTarget(int id, QString* link, bool speaker);
    QString GetLink() const { return m_strShownLink; }

    // The menu of a right click: "Add Hyperlink" without a link, else "Edit
    // Hyperlink" and "Remove Hyperlink".
    void BuildContextMenu(QMenu& menu);
    void OnAddHyperlink();
    void OnEditHyperlink();
    void OnRemoveHyperlink();
    // Shows the link, puts it into the bound record and writes it.
    void ChangeLink(const QString& link);
    void SaveLink();

    // The UPDATE that stores a link; speaker as for SetLinkTarget.
    static QString MakeSaveSql(bool speaker, int id, const QString& link);

protected:
    void FollowLink() override;
    void OnLinkContextMenu(const QPoint& screenPosition) override;

private:
    void RunLinkDialog(const QString& link);

    QString* m_pLink = nullptr;
    int m_nId = 0;
    bool m_bSpeaker = false;
    QString m_strShownLink;
};
