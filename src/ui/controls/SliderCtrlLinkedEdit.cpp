/*
 * Couples a text box to a slider through a pause timer. Typing kicks the timer; when it fires,
 * onTimer either moves the slider or restores the last good text. Nothing here listens to the
 * slider, so its moves show only when UpdateFromSlider is called.
 */
#include "SliderCtrlLinkedEdit.h"

#include "KickableTimer.h"

#include <QSlider>

CSliderCtrlLinkedEdit::CSliderCtrlLinkedEdit(QWidget* parent) : QLineEdit(parent) {
    SetKickTimer(new CKickableTimer(QuietInterval));
    connect(this, &QLineEdit::textChanged, this, &CSliderCtrlLinkedEdit::onTextChanged);
}

void CSliderCtrlLinkedEdit::SetKickTimer(CKickableTimer* timer) {
    delete m_timer;
    m_timer = timer;
    m_timer->setParent(this);
    connect(m_timer, &CKickableTimer::Timeout, this, &CSliderCtrlLinkedEdit::onTimer);
}

void CSliderCtrlLinkedEdit::SetSlider(QSlider* slider) {
    if (!slider) return;
    m_slider = slider;
    UpdateFromSlider();
}

CSliderCtrlLinkedEdit::Selection CSliderCtrlLinkedEdit::selection() const {
    return {cursorPosition(), selectionStart(), int(selectedText().size())};
}

void CSliderCtrlLinkedEdit::restoreSelection(const Selection& kept) {
    if (kept.start >= 0 && kept.length > 0) {
        // Keeps the caret at the end it was at.
        if (kept.cursor == kept.start)
            setSelection(kept.start + kept.length, -kept.length);
        else
            setSelection(kept.start, kept.length);
    } else {
        setCursorPosition(kept.cursor);
    }
}

void CSliderCtrlLinkedEdit::UpdateFromSlider() {
    if (!m_slider) return;
    m_updating = true;
    const Selection kept = selection();
    setText(QString::number(m_slider->value()));
    restoreSelection(kept);
    m_updating = false;
}

void CSliderCtrlLinkedEdit::onTextChanged(const QString& text) {
    if (text == m_lastGoodText || m_lastGoodText.isEmpty() || m_updating)
        m_lastGoodText = text;
    else
        m_timer->Kick();
}

void CSliderCtrlLinkedEdit::onTimer() {
    const Selection kept = selection();
    const QString current = text();
    const auto putBack = [&] {
        // This text equals m_lastGoodText, so onTextChanged does not take it for typing and the
        // timer is not kicked again.
        setText(m_lastGoodText);
        restoreSelection(kept);
    };
    for (const QChar c : current)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return putBack();

    bool fits = true;
    // Only digits are left by now, so the conversion fails just on overflow. An empty box counts
    // as 0 and is put back if the slider's range excludes 0.
    const qint64 value = current.isEmpty() ? 0 : current.toLongLong(&fits);
    if (m_slider && !m_updating && (!fits || value < m_slider->minimum() || value > m_slider->maximum()))
        return putBack();

    m_lastGoodText = current;
    // Moving the slider tells its owner, as a drag would.
    if (m_slider) m_slider->setValue(int(value));
    m_timer->Stop();
    restoreSelection(kept);
}
