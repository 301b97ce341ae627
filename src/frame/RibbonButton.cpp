/*
 * Binds ribbon buttons and check boxes to actions in both directions: a click triggers the action,
 * and the action's changed signal runs Sync, which copies its state back. Label and picture do not
 * come from the action's text or icon; the picture is chosen by the command number in the action's
 * data. A button draws its picture when it first shows and again when its side changes.
 */
#include "RibbonButton.h"

#include "RibbonIcons.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

// The action must not be null and has to outlive the button, which keeps a plain pointer to it.
CRibbonButton::CRibbonButton(QAction* action, const QString& label, Size size, QWidget* parent)
    : QToolButton(parent), m_action(action), m_label(label), m_size(size) {
    setObjectName(QStringLiteral("ribbon_%1").arg(action->data().toInt()));
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    switch (size) {
    case Size::Large:
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(32, 32));
        SetIconSide(32);
        setText(CRibbonIcons::TwoLines(label));
        setMinimumWidth(44);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        break;
    case Size::Small:
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(QSize(16, 16));
        SetIconSide(16);
        setText(label);
        break;
    case Size::IconOnly:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIconSize(QSize(16, 16));
        SetIconSide(16);
        setText(label);
        break;
    }
    connect(action, &QAction::changed, this, &CRibbonButton::Sync);
    // A DropDown opens its menu through Qt's own popup mode. m_popup is read at the click, so a
    // later SetMenu counts.
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_popup != Popup::DropDown) m_action->trigger();
    });
    // The changed signal reports later changes; this call takes over the present state.
    Sync();
}

void CRibbonButton::SetCompact(bool compact) {
    if (m_size != Size::Large || compact == m_compact) return;
    m_compact = compact;
    const int side = compact ? 16 : 32;
    setToolButtonStyle(compact ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(side, side));
    SetIconSide(side);
    // Starts from m_label, because text() may already hold the line break.
    setText(compact ? m_label : CRibbonIcons::TwoLines(m_label));
    setSizePolicy(QSizePolicy::Preferred, compact ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

void CRibbonButton::SetIconSide(int side) {
    if (m_iconDrawn && side == m_iconSide) return;
    m_iconSide = side;
    // Also false while a page or menu around the button is hidden; then the side is just noted for
    // showEvent.
    if (isVisible()) {
        setIcon(CRibbonIcons::Icon(m_action->data().toInt(), m_label, side));
        m_iconDrawn = true;
    } else {
        // Until then an empty picture keeps the button's shape and size.
        if (icon().isNull()) setIcon(CRibbonIcons::Placeholder());
        // A picture of the former side may stay until then; the cleared flag makes showEvent
        // replace it.
        m_iconDrawn = false;
    }
}

void CRibbonButton::showEvent(QShowEvent* event) {
    if (!m_iconDrawn) {
        setIcon(CRibbonIcons::Icon(m_action->data().toInt(), m_label, m_iconSide));
        m_iconDrawn = true;
    }
    QToolButton::showEvent(event);
}

void CRibbonButton::SetMenu(QMenu* menu, Popup popup) {
    m_popup = popup;
    // QToolButton does not take ownership, so the menu needs a parent or owner elsewhere.
    setMenu(menu);
    setPopupMode(popup == Popup::DropDown ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
}

void CRibbonButton::Activate() {
    // Needed because showMenu() is called directly, without the check a mouse click gets.
    if (!isEnabled()) return;
    if (menu() && m_popup == Popup::DropDown)
        showMenu();
    else
        m_action->trigger();
}

void CRibbonButton::Sync() {
    setEnabled(m_action->isEnabled());
    setVisible(m_action->isVisible());
    // Must come before setChecked, which a button that is not checkable ignores.
    setCheckable(m_action->isCheckable());
    setChecked(m_action->isChecked());
    const QString tip = m_action->toolTip();
    const QString prompt = m_action->statusTip();
    // The two texts are escaped because the joined tip is rich text: "Open" and "Opens a file"
    // give <b>Open</b><br>Opens a file.
    setToolTip(prompt.isEmpty() || prompt == tip
                   ? tip
                   : QStringLiteral("<b>%1</b><br>%2").arg(tip.toHtmlEscaped(), prompt.toHtmlEscaped()));
    setStatusTip(prompt);
}

CRibbonCheckBox::CRibbonCheckBox(QAction* action, const QString& label, QWidget* parent)
    : QCheckBox(label, parent), m_action(action) {
    setObjectName(QStringLiteral("ribbon_%1").arg(action->data().toInt()));
    setFocusPolicy(Qt::NoFocus);
    connect(action, &QAction::changed, this, &CRibbonCheckBox::Sync);
    // The action decides the state: a click asks it, and its new state comes back.
    connect(this, &QCheckBox::clicked, this, [this] {
        m_action->trigger();
        // The click has already flipped the box. If the action keeps its state it may send no
        // changed signal, and this call sets the box back.
        Sync();
    });
    Sync();
}

void CRibbonCheckBox::Activate() {
    if (isEnabled()) click();
}

void CRibbonCheckBox::Sync() {
    setEnabled(m_action->isEnabled());
    setVisible(m_action->isVisible());
    setChecked(m_action->isChecked());
    setToolTip(m_action->toolTip());
    setStatusTip(m_action->statusTip());
}
