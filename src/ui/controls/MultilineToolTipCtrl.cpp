/*
 * Shows one shared label as the tool tip of every widget registered with it. AddTool stores the
 * widget's lines and their greatest width and installs an event filter, which turns tool tip
 * events into ShowTip and leave or hide events into HideTip. m_shownFor records the widget the
 * label currently stands for, so that text updates and pointer moves touch the tip of that widget
 * alone.
 */
#include "MultilineToolTipCtrl.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

CMultilineToolTipCtrl::CMultilineToolTipCtrl(QWidget* parent)
    : QObject(parent), m_tip(new QLabel(parent, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)) {
    setObjectName(QStringLiteral("multilineToolTip"));
    m_tip->setObjectName(QStringLiteral("multilineToolTipWindow"));
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setWordWrap(false);
    m_tip->setFont(QToolTip::font());
    m_tip->setPalette(QToolTip::palette());
    m_tip->setForegroundRole(QPalette::ToolTipText);
    m_tip->setBackgroundRole(QPalette::ToolTipBase);
    m_tip->setAutoFillBackground(true);
    m_tip->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_tip->setMargin(3);
    m_tip->hide();
}

CMultilineToolTipCtrl::~CMultilineToolTipCtrl() {
    // The parent widget may have deleted the label already; the QPointer is then null and the
    // delete does nothing.
    delete m_tip.data();
}

QStringList CMultilineToolTipCtrl::SplitLines(const QString& text) {
    QStringList lines;
    int start = 0;
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    // Each round takes one line and the whole run of breaks after it. A leading break leaves end
    // equal to start, so nothing is added for it.
    while (start < text.size()) {
        int end = start;
        while (end < text.size() && !isBreak(text[end]))
            ++end;
        if (end > start) lines.append(text.mid(start, end - start));
        while (end < text.size() && isBreak(text[end]))
            ++end;
        start = end;
    }
    return lines;
}

CMultilineToolTipCtrl::Tool CMultilineToolTipCtrl::Prepare(const QString& text) const {
    Tool tool;
    tool.lines = SplitLines(text);
    const QFontMetrics metrics(m_tip->font());
    for (const QString& line : tool.lines)
        tool.width = std::max(tool.width, metrics.horizontalAdvance(line));
    return tool;
}

void CMultilineToolTipCtrl::AddTool(QWidget* tool, const QString& text) {
    if (!tool) return;
    // A widget added again just gets its new text, without a second connection.
    if (!m_tools.contains(tool)) {
        tool->installEventFilter(this);
        // Drops the pointer from both places that hold it, so a destroyed widget is not used
        // later.
        connect(tool, &QObject::destroyed, this, [this, tool] {
            m_tools.remove(tool);
            if (m_shownFor == tool) m_shownFor = nullptr;
        });
    }
    m_tools.insert(tool, Prepare(text));
}

void CMultilineToolTipCtrl::UpdateTipText(const QString& text, QWidget* tool) {
    if (!m_tools.contains(tool)) return;
    m_tools.insert(tool, Prepare(text));
    // Shown again in place to take on the new text and size; a text without lines hides the tip.
    if (m_shownFor == tool && m_tip->isVisible()) ShowTip(tool, m_tip->pos());
}

void CMultilineToolTipCtrl::Activate(bool active) {
    m_active = active;
    if (!active) HideTip();
}

void CMultilineToolTipCtrl::RelayEvent(QWidget* tool, const QPoint& globalPosition) {
    if (m_active && m_tip->isVisible() && m_shownFor == tool) ShowTip(tool, globalPosition + QPoint(2, 16));
}

void CMultilineToolTipCtrl::ShowTip(QWidget* tool, const QPoint& globalPosition) {
    const auto found = m_tools.constFind(tool);
    // The end test must precede the look at the lines, since an unknown widget has no entry to
    // read.
    if (!m_active || found == m_tools.cend() || found->lines.isEmpty()) return HideTip();
    m_tip->setText(found->lines.join(QLatin1Char('\n')));
    // The clamping below needs the label's size for the new text.
    m_tip->adjustSize();
    QPoint at = globalPosition;
    // Kept on the screen the tool is on.
    if (const QScreen* screen = tool->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow; a tip wider than the screen starts at its left edge. On a screen from 0
        // to 1919, a tip 200 wide starts at 1720 at most.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - m_tip->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - m_tip->height())));
    }
    m_tip->move(at);
    m_tip->show();
    m_tip->raise();
    m_shownFor = tool;
}

void CMultilineToolTipCtrl::HideTip() {
    if (m_tip) m_tip->hide();
    m_shownFor = nullptr;
}

QString CMultilineToolTipCtrl::GetText(QWidget* tool) const {
    // An unknown widget yields a default Tool, hence an empty text.
    return m_tools.value(tool).lines.join(QLatin1Char('\n'));
}

int CMultilineToolTipCtrl::GetMaxTipWidth(QWidget* tool) const {
    return m_tools.value(tool).width;
}

bool CMultilineToolTipCtrl::eventFilter(QObject* watched, QEvent* event) {
    auto* tool = qobject_cast<QWidget*>(watched);
    if (tool && m_tools.contains(tool)) {
        if (event->type() == QEvent::ToolTip) {
            ShowTip(tool, static_cast<QHelpEvent*>(event)->globalPos() + QPoint(2, 16));
            // Consumed, so the widget does not show a tool tip of its own as well.
            return true;
        }
        if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) HideTip();
    }
    return QObject::eventFilter(watched, event);
}
