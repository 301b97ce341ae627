/*
 * Shows an already written HTML page in a fixed-size modal window with OK and Print Preview. The
 * caller sets the file name first; DoModal gives up without one, and OnInitDialog later puts the
 * view into the empty frame that the constructor laid out.
 */
#include "TalkRequestListReportDlg.h"

#include "MessageBoxService.h"
#include "MyHtmlView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

CTalkRequestListReportDlg::CTalkRequestListReportDlg(QWidget* parent)
    : CDialogBase(parent), m_frame(new QFrame) {
    setObjectName(QStringLiteral("TalkRequestListReportDlg"));
    setWindowTitle(QStringLiteral("Talk Request List Report"));
    setFixedSize(668, 473);
    m_frame->setObjectName(QStringLiteral("htmlFrame"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* preview = new QPushButton(QStringLiteral("Print Preview"));
    preview->setObjectName(QStringLiteral("printPreviewButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(preview);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frame, 1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CTalkRequestListReportDlg::accept);
    connect(preview, &QPushButton::clicked, this, &CTalkRequestListReportDlg::OnPrintPreview);
}

int CTalkRequestListReportDlg::DoModal() {
    if (m_strFileName.isEmpty()) return IDCANCEL;
    return CDialogBase::DoModal();
}

void CTalkRequestListReportDlg::OnInitDialog() {
    // A second pass would put another view and layout into the same frame. With no file name
    // m_view stays null, and OnPrintPreview then does nothing.
    if (m_strFileName.isEmpty() || m_view) return;
    m_view = new CMyHtmlView(m_frame);
    // A page built from database texts: no link leads anywhere from here.
    m_view->setOpenLinks(false);
    m_view->setOpenExternalLinks(false);
    m_view->setFrameShape(QFrame::StyledPanel);
    auto* place = new QVBoxLayout(m_frame);
    place->setContentsMargins(0, 0, 0, 0);
    place->addWidget(m_view);
    // The resource type is given outright, so the page is read as HTML whatever extension the file
    // name has.
    m_view->setSource(QUrl::fromLocalFile(m_strFileName), QTextDocument::HtmlResource);
    m_view->show();
}

void CTalkRequestListReportDlg::OnPrintPreview() {
    if (m_view) m_view->ShowPrintPreview();
}
