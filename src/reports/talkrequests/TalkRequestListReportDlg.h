#pragma once
#include "DialogBase.h"
#include "MyHtmlView.h"

#include <QPointer>
#include <QString>

class QFrame;

// "Talk Request List Report": shows the talk request list page and offers
// its print preview.
class CTalkRequestListReportDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CTalkRequestListReportDlg(QWidget* parent = nullptr);

    void SetFileName(const QString& path) { m_strFileName = path; }
    // IDCANCEL at once, showing nothing, while no file name is set.
    int DoModal() override;
    void OnPrintPreview();
    CMyHtmlView* View() const { return m_view; }

protected:
    void OnInitDialog() override;

private:
    QString m_strFileName;
    QFrame* m_frame;
    QPointer<CMyHtmlView> m_view;
};
