#pragma once
#include <QImage>
#include <QMdiArea>

// The document area of the main frame: tabbed document windows over the
// frame's background picture.
class CMdiClientArea : public QMdiArea {
    Q_OBJECT

public:
    explicit CMdiClientArea(QWidget* parent);

    // Arrangement 0 tiles the picture, 1 centres it, 2 stretches it; no picture, none.
    void SetBackgroundPicture(const QImage& picture, int arrangement);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    int m_arrangement = 0;
};
