#pragma once
#include <QPointer>
#include <QWidget>
#include <vector>

// Moves or stretches the child controls of one window after it was resized,
// each by its layout mode, keeping the distances to the window's right and
// bottom edges that RecordLayout measured.
class CResizeControls {
public:
    enum Mode : quint16 {
        StretchHorizontally = 0,
        StretchVertically = 1,
        StretchBoth = 2,
        MoveHorizontally = 3,
        MoveVertically = 4,
        MoveBoth = 5,
    };

    explicit CResizeControls(QWidget* parent = nullptr) : m_parent(parent) {}

    void SetParentWindow(QWidget* parent) { m_parent = parent; }
    // A control added again keeps the last values.
    void AddControl(QWidget* control, quint8 recordRight, quint8 recordBottom, quint16 mode);
    // Once, after the window has its first layout and every control is added.
    void RecordLayout();
    // From the window's resize handling; nothing before RecordLayout.
    void Resize();

private:
    struct Entry {
        QPointer<QWidget> control;
        bool recordRight = false;
        bool recordBottom = false;
        quint16 mode = MoveBoth;
        int rightDistance = 0;
        int bottomDistance = 0;
    };

    QPointer<QWidget> m_parent;
    std::vector<Entry> m_entries;
    bool m_laidOut = false;
};
