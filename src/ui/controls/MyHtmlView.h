#pragma once
#include <QTextBrowser>

// An HTML page view that takes the keyboard focus when clicked and offers a
// print preview over the whole work area.
class CMyHtmlView : public QTextBrowser {
public:
    explicit CMyHtmlView(QWidget* parent = nullptr);

    void ShowPrintPreview();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
