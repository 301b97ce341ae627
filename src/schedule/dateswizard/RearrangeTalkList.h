#pragma once
#include <QListWidget>
#include <QRect>

class QMouseEvent;

// The talk list of the Rearrange Dates wizard: a line is chosen or given up by
// a click on its check box picture or by a double click anywhere on it.
class CRearrangeTalkList : public QListWidget {
    Q_OBJECT
public:
    explicit CRearrangeTalkList(QWidget* parent = nullptr);

    // Where the line's picture is drawn; empty for no line.
    QRect BoxRect(const QListWidgetItem* item) const;

Q_SIGNALS:
    void lineToggled(QListWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The line whose box is under the point, or null.
    QListWidgetItem* BoxAt(const QPoint& point) const;
};
