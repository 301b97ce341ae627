#pragma once
#include <QLineEdit>
#include <QPointer>

class QSlider;
class CKickableTimer;

// A number box kept in step with a slider. A typed value is applied only once
// the typing has paused; a value that is no number or lies outside the
// slider's range is then put back to the last good one.
class CSliderCtrlLinkedEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int QuietInterval = 2000;

    explicit CSliderCtrlLinkedEdit(QWidget* parent = nullptr);

    // Links the slider (not owned) and shows its position.
    void SetSlider(QSlider* slider);
    // Shows the slider's position; this is never taken for typing.
    void UpdateFromSlider();
    // Replaces the pause timer (taking ownership); tests give one they fire themselves.
    void SetKickTimer(CKickableTimer* timer);
    CKickableTimer* KickTimer() const { return m_timer; }

private:
    struct Selection {
        int cursor;
        int start;
        int length;
    };
    Selection selection() const;
    void restoreSelection(const Selection& selection);
    void onTextChanged(const QString& text);
    void onTimer();

    QString m_lastGoodText;
    bool m_updating = false;
    QPointer<QSlider> m_slider;
    CKickableTimer* m_timer = nullptr;
};
