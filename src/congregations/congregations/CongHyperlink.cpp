/*
 * Shows the link of one database row and lets the user change it from a context menu.
 * SetLinkTarget binds the control to a row id and to the record's text; the menu commands all end
 * in ChangeLink, which updates the control, then the record, then the database. Add and Edit go
 * through the link dialog, while Remove asks for confirmation first.
 */
#include "CongHyperlink.h"

#include "CongLinkDlg.h"
#include "DBException.h"
#include "LumevoApp.h"
#include "Services.h"

#include <QMenu>

namespace {
const QString kFilePrefix = QStringLiteral("file://");
}

CCongHyperlink::CCongHyperlink(const QString& text, QWidget* parent) : CHyperlink(text, parent) {}

void CCongHyperlink::SetLinkTarget(int id, QString* link, bool speaker) {
    // The pointer is kept and written through later, so the record must outlive the binding, or
    // the control must be bound anew before the record goes.
    m_nId = id;
    m_pLink = link;
    m_bSpeaker = speaker;
    // Unbound, the control shows no link.
    m_strShownLink = link ? *link : QString();
    SetToolTipText(m_strShownLink);
}

void CCongHyperlink::BuildContextMenu(QMenu& menu) {
    const bool hasLink = !m_strShownLink.isEmpty();
    QAction* add = menu.addAction(QStringLiteral("Add Hyperlink"), this, &CCongHyperlink::OnAddHyperlink);
    add->setEnabled(!hasLink);
    QAction* edit = menu.addAction(QStringLiteral("Edit Hyperlink"), this, &CCongHyperlink::OnEditHyperlink);
    edit->setEnabled(hasLink);
    QAction* remove =
        menu.addAction(QStringLiteral("Remove Hyperlink"), this, &CCongHyperlink::OnRemoveHyperlink);
    remove->setEnabled(hasLink);
}

void CCongHyperlink::OnLinkContextMenu(const QPoint& screenPosition) {
    QMenu menu(this);
    BuildContextMenu(menu);
    menu.exec(screenPosition);
}

void CCongHyperlink::FollowLink() {
    if (m_strShownLink.startsWith(kFilePrefix)) {
        // Drops the seven characters of the prefix, so the shell gets the bare path; other links
        // go to the base class.
        if (CLumevoApp* app = AfxGetApp()) app->OpenInShell(m_strShownLink.mid(kFilePrefix.size()));
        return;
    }
    CHyperlink::FollowLink();
}

void CCongHyperlink::RunLinkDialog(const QString& link) {
    CCongLinkDlg dialog(this);
    dialog.SetLink(link);
    if (dialog.DoModal() == IDOK) ChangeLink(dialog.GetLink());
}

void CCongHyperlink::OnAddHyperlink() {
    RunLinkDialog(QString());
}

void CCongHyperlink::OnEditHyperlink() {
    RunLinkDialog(m_strShownLink);
}

void CCongHyperlink::OnRemoveHyperlink() {
    if (CServices::message(QStringLiteral("Are you sure?"), MsgIcon::Question, MsgButtons::YesNo) != IDYES)
        return;
    ChangeLink(QString());
}

void CCongHyperlink::ChangeLink(const QString& link) {
    // Set before SaveLink runs, because SaveLink builds its statement from this member and not
    // from the record.
    m_strShownLink = link;
    SetToolTipText(link);
    if (!m_pLink) return;
    *m_pLink = link;
    SaveLink();
}

QString CCongHyperlink::MakeSaveSql(bool speaker, int id, const QString& link) {
    // The link passes through MakeSqlText before it is placed between the quotes of the statement.
    const QString text = CLumevoApp::MakeSqlText(link);
    return speaker ? QStringLiteral("UPDATE [Congregation Speakers] SET [Speaker Link]='") + text +
                         QStringLiteral("' WHERE id = ") + QString::number(id)
                   : QStringLiteral("UPDATE [Congregations] SET [Congregation Link]='") + text +
                         QStringLiteral("' WHERE id = ") + QString::number(id);
}

void CCongHyperlink::SaveLink() {
    CLumevoApp* app = AfxGetApp();
    if (!app) return;
    try {
        app->GetDatabase()->ExecuteSQL(MakeSaveSql(m_bSpeaker, m_nId, m_strShownLink));
    } catch (const CDBException& e) {
        CServices::message(e.m_strError, MsgIcon::Error);
    }
}
