#pragma once
#include <QWidget>

// The legend beside "Show Conflicts": "SAMPLE CONFLICT" in the colours that
// mark a conflicting cell, the palette's highlight and highlighted text.
class CLegendConflictSample : public QWidget {
    Q_OBJECT
public:
    explicit CLegendConflictSample(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
