/*
 * Lets the ribbon be worked by letters from the keyboard. An event filter on the whole application
 * watches the keys of the ribbon's window and moves between three levels: off, the top row, and
 * the elements of the active category. ShowLevel replaces the labels and the level together, so
 * what is on screen matches the elements HandleKey compares a key with. While a level is shown,
 * key presses go to HandleKey and no further, even those that match nothing.
 */
#include "RibbonKeyTips.h"

#include "RibbonBar.h"
#include "RibbonPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

CRibbonKeyTips::CRibbonKeyTips(CRibbonBar& bar) : QObject(&bar), m_bar(bar) {
    // The focus may be in any widget of the window, so the filter sits on the application and
    // eventFilter sorts out the events of other windows.
    qApp->installEventFilter(this);
}

CRibbonKeyTips::~CRibbonKeyTips() {
    // The labels are children of the bar's window, not of this object, and would stay on screen
    // without this.
    ClearLabels();
}

void CRibbonKeyTips::Start() {
    ShowLevel(Level::Top);
}

void CRibbonKeyTips::Stop() {
    ShowLevel(Level::Off);
}

// Compares without regard to case. Keys that give no text, such as Alt or the arrows, match
// nothing; of two visible elements with the same letter the first in the list wins. A disabled
// element matches too.
IRibbonKeyTip* CRibbonKeyTips::Match(const QList<IRibbonKeyTip*>& elements, const QKeyEvent* event) {
    const QString text = event->text().toUpper();
    if (text.size() != 1) return nullptr;
    for (IRibbonKeyTip* element : elements)
        if (!element->KeyTip().isNull() && element->KeyTip().toUpper() == text[0] &&
            element->Widget()->isVisible())
            return element;
    return nullptr;
}

// The list returned can be shorter than elements, as those hidden or without a letter get no
// label. The caller deletes the labels.
QList<QLabel*> CRibbonKeyTips::ShowLabels(const QList<IRibbonKeyTip*>& elements, QWidget* parent) {
    QList<QLabel*> labels;
    for (IRibbonKeyTip* element : elements) {
        QWidget* widget = element->Widget();
        if (element->KeyTip().isNull() || !widget->isVisible()) continue;
        auto* label = new QLabel(QString(element->KeyTip()), parent);
        label->setObjectName(QStringLiteral("keyTip"));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(
            QStringLiteral("QLabel { background: palette(tooltip-base); color: palette(tooltip-text);"
                           " border: 1px solid palette(dark); padding: 0px 3px; }"));
        // The tip of a disabled element is drawn disabled as well.
        label->setEnabled(widget->isEnabled());
        // The size must be settled here, since the placing below reckons with the label's width
        // and height.
        label->adjustSize();
        // Under the picture of a small button; on the foot of a large one's picture,
        // clear of its label; just under the middle of anything else, such as a tab,
        // clear of its name.
        auto* button = qobject_cast<QToolButton*>(widget);
        const Qt::ToolButtonStyle style = button ? button->toolButtonStyle() : Qt::ToolButtonIconOnly;
        // The anchor is where the label's centre goes. With a widget 24 high and a label 16 high
        // it is 24 - 3 + 8 = 29, so the label starts at 21 and covers the widget's last 3 pixels.
        QPoint anchor(widget->width() / 2, widget->height() - 3 + label->height() / 2);
        if (button && style == Qt::ToolButtonTextBesideIcon) {
            anchor = QPoint(button->iconSize().width() / 2 + 4, widget->height() - 2);
        } else if (button && style == Qt::ToolButtonTextUnderIcon) {
            // Picture, a gap of 2 and the text lines are taken as one block centred in the button.
            // Height 70, picture 32 and two lines of 14 give a content of 62 and a picture bottom
            // of 4 + 32 = 36; a label 16 high is then centred at 29 and ends about there.
            const int lines = int(button->text().count(u'\n')) + 1;
            const int content = button->iconSize().height() + 2 + button->fontMetrics().lineSpacing() * lines;
            const int iconBottom = (widget->height() - content) / 2 + button->iconSize().height();
            anchor.setY(iconBottom - label->height() / 2 + 1);
        }
        // The way over the window lets parent be any widget of the same window, not just an
        // ancestor of the element.
        const QPoint bottom = widget->mapTo(parent->window(), anchor);
        const QPoint at = parent->mapFrom(parent->window(), bottom);
        QRect place(QPoint(at.x() - label->width() / 2, at.y() - label->height() / 2), label->size());
        // The panel's name stays readable: the tip rises above it.
        if (auto* panel = qobject_cast<CRibbonPanel*>(widget->parentWidget())) {
            const QRect caption(
                parent->mapFrom(parent->window(), panel->Caption()->mapTo(parent->window(), QPoint(0, 0))),
                panel->Caption()->size());
            if (place.intersects(caption)) place.moveBottom(caption.top() - 1);
        }
        // Whole inside the window that shows it, not cut at its edge.
        place.moveRight(qMin(place.right(), parent->rect().right()));
        place.moveBottom(qMin(place.bottom(), parent->rect().bottom()));
        // Left and top are limited last, so a label larger than the parent loses its end and not
        // its beginning.
        place.moveLeft(qMax(place.left(), 0));
        place.moveTop(qMax(place.top(), 0));
        label->move(place.topLeft());
        // A child added to a window already on screen stays hidden until it is shown.
        label->show();
        label->raise();
        labels << label;
    }
    return labels;
}

// Returns true for any key while a level is shown, so that a mistyped letter does not end up in
// the document or another widget.
bool CRibbonKeyTips::HandleKey(QKeyEvent* event) {
    if (m_level == Level::Off) return false;
    if (event->key() == Qt::Key_Escape) {
        ShowLevel(m_level == Level::Category ? Level::Top : Level::Off);
        return true;
    }
    if (m_level == Level::Top) {
        if (IRibbonKeyTip* element = Match(m_bar.TopRowElements(), event)) {
            if (auto* category = m_bar.CategoryOfTab(element->Widget())) {
                // The category is made active first, because ShowLevel reads the active category
                // and ShowLabels skips elements that are not visible.
                m_bar.SetActiveCategory(category);
                ShowLevel(Level::Category);
            } else if (element->Widget() == m_bar.ApplicationButton()) {
                Stop();
                m_bar.PopupApplicationMenu(true);
            } else {
                Stop();
                element->Activate();
            }
        }
        return true;
    }
    if (IRibbonKeyTip* element = Match(m_bar.ActiveCategory()->Elements(), event)) {
        // Stopped before the element acts, so that its command runs with the level off and the
        // labels gone, and keys it may wait for are not swallowed here.
        Stop();
        element->Activate();
    }
    return true;
}

// The one place that sets m_level. The old labels go first, so two levels never show at once.
void CRibbonKeyTips::ShowLevel(Level level) {
    ClearLabels();
    m_level = level;
    if (level == Level::Top)
        m_labels = ShowLabels(m_bar.TopRowElements(), m_bar.window());
    else if (level == Level::Category && m_bar.ActiveCategory())
        m_labels = ShowLabels(m_bar.ActiveCategory()->Elements(), m_bar.window());
}

void CRibbonKeyTips::ClearLabels() {
    qDeleteAll(m_labels);
    // The pointers are dangling after the deletion; left in the list, they would be deleted again
    // at the next change of level.
    m_labels.clear();
}

bool CRibbonKeyTips::eventFilter(QObject* watched, QEvent* event) {
    // Only keys meant for the ribbon's own window.
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog or an open menu is a window of its own, so its keys pass untouched.
    if (!widget || widget->window() != m_bar.window()) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_level != Level::Off) return HandleKey(key);
        // Alt alone: the key's own modifier may or may not be reported with it.
        m_altAlone = key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            Start();
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Alt counts only when released with no other key pressed in between: in Alt+F the press
        // of F clears the flag, and the release of Alt then does nothing here.
        if (key->key() == Qt::Key_Alt && m_altAlone) {
            m_altAlone = false;
            if (m_level == Level::Off)
                Start();
            else
                Stop();
            return true;
        }
        return m_level != Level::Off;
    }
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        // After Alt+Tab the release of Alt goes to another window, so the flag must not outlast
        // the deactivation. The event itself is passed on, and a click still does its work.
        m_altAlone = false;
        if (m_level != Level::Off) Stop();
        return false;
    default:
        return false;
    }
}
