/*
 * Shows HTML in a text browser that takes the keyboard focus on a press of any mouse button, and
 * prints its page through a modal preview.
 */
#include "MyHtmlView.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

CMyHtmlView::CMyHtmlView(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("htmlView"));
    setFocusPolicy(Qt::StrongFocus);
}

void CMyHtmlView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QTextBrowser::mousePressEvent(event);
}

void CMyHtmlView::ShowPrintPreview() {
    QPrintPreviewDialog preview(this);
    preview.setObjectName(QStringLiteral("htmlPrintPreview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { print(printer); });
    // Over the work area: the screen without the task bar.
    if (const QScreen* where = screen()) preview.setGeometry(where->availableGeometry());
    preview.setWindowState(Qt::WindowMaximized);
    // exec blocks until the dialog closes, so the preview on the stack outlives its paint
    // requests.
    preview.exec();
}
