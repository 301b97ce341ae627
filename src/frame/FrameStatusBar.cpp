#include "FrameStatusBar.h"

#include "KeyLockState.h"
#include "LumevoApp.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

namespace {
constexpr int kIdleMessage = 57345;                     // "Ready"
constexpr int kIndicatorIds[3] = {59137, 59138, 59139}; // "CAP", "NUM", "SCRL"
constexpr LockKey kKeys[3] = {LockKey::Caps, LockKey::Num, LockKey::Scroll};

QString load(int id) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->LoadString(id) : QString();
}
} // namespace

CFrameStatusBar::CFrameStatusBar(QWidget* parent)
    : QStatusBar(parent), m_message(new QLabel(this)), m_progress(new QProgressBar(this)) {
    setObjectName(QStringLiteral("statusBar"));
    m_message->setObjectName(QStringLiteral("statusMessage"));
    m_message->setText(load(kIdleMessage));
    m_message->setMinimumWidth(1); // long texts are cut, the bar keeps its layout
    addWidget(m_message, 1);

    static const char* const names[3] = {"statusCap", "statusNum", "statusScrl"};
    for (int i = 0; i < 3; ++i) {
        m_indicators[i] = new QLabel(this);
        m_indicators[i]->setObjectName(QLatin1String(names[i]));
        m_indicators[i]->setAlignment(Qt::AlignCenter);
        // Each pane as wide as its own indicator text, shown or not.
        m_indicators[i]->setMinimumWidth(fontMetrics().horizontalAdvance(load(kIndicatorIds[i])) + 8);
        addPermanentWidget(m_indicators[i]);
    }
    m_progress->setObjectName(QStringLiteral("statusProgress"));
    // The pane is as wide as thirty blanks would be.
    m_progress->setFixedWidth(qMax(120, fontMetrics().horizontalAdvance(QString(30, u' ')) * 2));
    m_progress->setMaximumHeight(fontMetrics().height() + 4);
    addPermanentWidget(m_progress);
    ShowProgress(false);
    UpdateIndicators();
}

void CFrameStatusBar::SetPaneText(const QString& text) {
    m_message->setText(text);
    m_message->repaint();
}

QString CFrameStatusBar::PaneText() const {
    return m_message->text();
}

void CFrameStatusBar::SetProgress(int percent) {
    m_progress->setValue(qBound(0, percent, 100));
}

void CFrameStatusBar::ShowProgress(bool displayText) {
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(displayText);
}

void CFrameStatusBar::UpdateIndicators() {
    for (int i = 0; i < 3; ++i) {
        const std::optional<bool> on = KeyLockState(kKeys[i]);
        m_indicators[i]->setText(on.value_or(false) ? load(kIndicatorIds[i]) : QString());
    }
}

bool CFrameStatusBar::event(QEvent* event) {
    // The lock keys change while any window has the focus; the frame asks again when it is idle.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) UpdateIndicators();
    return QStatusBar::event(event);
}
