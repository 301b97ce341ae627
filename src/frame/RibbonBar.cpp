/*
 * Lays out the ribbon as three rows: quick access buttons, tabs and a stack of category pages. A
 * category is a page in the stack plus a tab in an exclusive button group, joined by a hash, and
 * clicking the tab goes through SetActiveCategory. Context groups are created hidden the first
 * time their number is used, whether a category, a caption or a show request comes first. Showing
 * or hiding a context, like resizing the bar, measures the tab row again and picks the padding
 * that fits.
 */
#include "RibbonBar.h"

#include "RibbonApplicationMenu.h"
#include "RibbonKeyTips.h"
#include "RibbonPanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// A category tab, or the application button, with its key tip.
class CRibbonBar::Tab : public QToolButton, public IRibbonKeyTip {
public:
    Tab(const QString& text, QChar keyTip, QWidget* parent) : QToolButton(parent), m_keyTip(keyTip) {
        setText(text);
        // A click on a tab leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(true);
    }
    QChar KeyTip() const override { return m_keyTip; }
    void SetKeyTip(QChar keyTip) { m_keyTip = keyTip; }
    // Uses click() so that a key tip sends the same clicked signal as the mouse.
    void Activate() override { click(); }
    QWidget* Widget() override { return this; }

private:
    QChar m_keyTip;
};

namespace {
// The tabs' side padding, narrower while the row is short of room.
constexpr int kTabPaddings[] = {12, 8, 4};

// Palette roles instead of fixed colours let the tabs follow the look in use. A padding of 12
// gives "padding: 3px 12px".
QString TabStyle(int padding) {
    return QStringLiteral(
               "QToolButton { border: 1px solid transparent; border-bottom: none; padding: 3px %1px; }"
               "QToolButton:checked { background: palette(base); border-color: palette(mid);"
               " border-top-left-radius: 3px; border-top-right-radius: 3px; }"
               "QToolButton:hover:!checked { border-color: palette(midlight); }")
        .arg(padding);
}

QString ContextStyle(const QColor& colour, int padding) {
    // The first arg call fills %1 and %2 together, the second fills the remaining %3.
    return QStringLiteral(
               "QToolButton { border: 1px solid transparent; border-bottom: none; padding: 3px %3px;"
               " background: %1; }"
               "QToolButton:checked { background: palette(base); border-color: %2; border-top: 3px solid %2; "
               "}")
        .arg(colour.lighter(175).name(), colour.name())
        .arg(padding);
}
} // namespace

CRibbonBar::CRibbonBar(QWidget* parent)
    : QWidget(parent), m_quickAccessRow(new QWidget(this)),
      m_quickAccessLayout(new QHBoxLayout(m_quickAccessRow)), m_tabRow(new QHBoxLayout),
      m_tabs(new QHBoxLayout), m_tabRowRight(new QHBoxLayout), m_pages(new QStackedWidget(this)),
      m_tabGroup(new QButtonGroup(this)), m_applicationMenu(new CRibbonApplicationMenu(this)) {
    setObjectName(QStringLiteral("ribbonBar"));
    // Checking one tab unchecks the former one, so SetActiveCategory need not do it.
    m_tabGroup->setExclusive(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_quickAccessRow->setObjectName(QStringLiteral("quickAccessToolbar"));
    m_quickAccessLayout->setContentsMargins(4, 1, 4, 1);
    m_quickAccessLayout->setSpacing(1);
    // AddQuickAccess inserts in front of this stretch, which keeps the buttons together at the
    // start of the row.
    m_quickAccessLayout->addStretch(1);
    layout->addWidget(m_quickAccessRow);

    m_tabRow->setContentsMargins(2, 0, 4, 0);
    m_tabRow->setSpacing(2);
    m_tabs->setSpacing(1);
    m_tabRow->addLayout(m_tabs);
    m_tabRow->addStretch(1);
    m_tabRowRight->setSpacing(1);
    m_tabRow->addLayout(m_tabRowRight);
    layout->addLayout(m_tabRow);

    m_pages->setObjectName(QStringLiteral("ribbonPages"));
    // The panels stand on the base colour of the look in use, which follows every change of look.
    m_pages->setAutoFillBackground(true);
    // A checked tab is painted with palette(base) too, so it joins the page below it.
    m_pages->setBackgroundRole(QPalette::Base);
    m_pages->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_pages);
    m_keyTips = new CRibbonKeyTips(*this);
}

void CRibbonBar::SetApplicationButton(const QString& text, QChar keyTip) {
    // The first call creates the button; later calls change just its text and key tip.
    if (!m_applicationButton) {
        m_applicationButton = new Tab(text, keyTip, this);
        m_applicationButton->setObjectName(QStringLiteral("applicationButton"));
        m_applicationButton->setStyleSheet(
            QStringLiteral("QToolButton { background: palette(highlight); color: palette(highlighted-text);"
                           " font-weight: bold; padding: 3px 14px; border: none; border-top-left-radius: 3px;"
                           " border-top-right-radius: 3px; }"
                           "QToolButton:hover { background: palette(dark); }"));
        m_tabRow->insertWidget(0, m_applicationButton, 0, Qt::AlignBottom);
        // Activate() arrives here as well through click(), so it opens the menu without key tips;
        // a caller that wants them calls PopupApplicationMenu(true).
        connect(m_applicationButton, &QToolButton::clicked, this, [this] { PopupApplicationMenu(false); });
    }
    m_applicationButton->setText(text);
    m_applicationButton->SetKeyTip(keyTip);
}

QAbstractButton* CRibbonBar::ApplicationButton() const {
    return m_applicationButton;
}

void CRibbonBar::PopupApplicationMenu(bool withKeyTips) {
    // The menu opens under the button's lower left corner, or under the bar's while there is no
    // button.
    const QWidget* anchor = m_applicationButton ? static_cast<QWidget*>(m_applicationButton) : this;
    m_applicationMenu->Popup(anchor->mapToGlobal(QPoint(0, anchor->height())), withKeyTips);
}

CRibbonButton* CRibbonBar::AddQuickAccess(QAction* action, const QString& label) {
    auto* button = new CRibbonButton(action, label, CRibbonButton::Size::IconOnly, m_quickAccessRow);
    // Replaces the name the button's constructor gave it, so the same command can be told apart in
    // the toolbar and on a page.
    button->setObjectName(QStringLiteral("quickAccess_%1").arg(action->data().toInt()));
    // The list must grow first, because the key tip counts it: the first button gets 1, the ninth
    // 9, the tenth 0 and the eleventh 1 again.
    m_quickAccess << button;
    // The toolbar's key tips are its positions.
    button->SetKeyTip(QChar(char16_t(u'0' + m_quickAccess.size() % 10)));
    m_quickAccessLayout->insertWidget(m_quickAccessLayout->count() - 1, button);
    return button;
}

CRibbonButton* CRibbonBar::AddTabRowButton(QAction* action, const QString& label, QChar keyTip) {
    auto* button = new CRibbonButton(action, label, CRibbonButton::Size::Small, this);
    button->setObjectName(QStringLiteral("tabRow_%1").arg(action->data().toInt()));
    button->SetKeyTip(keyTip);
    m_tabRowButtons << button;
    m_tabRowRight->addWidget(button, 0, Qt::AlignBottom);
    return button;
}

CRibbonCategory* CRibbonBar::AddCategory(const QString& name, QChar keyTip, int contextId) {
    auto* category = new CRibbonCategory(name, keyTip, contextId, m_pages);
    m_pages->addWidget(category);
    m_categories << category;
    auto* tab = new Tab(name, keyTip, this);
    tab->setObjectName(QStringLiteral("tab_") + name);
    tab->setCheckable(true);
    tab->setStyleSheet(TabStyle(m_tabPadding));
    m_tabGroup->addButton(tab);
    m_tabOf.insert(category, tab);
    connect(tab, &QToolButton::clicked, this, [this, category] { SetActiveCategory(category); });
    // The counter is the index of the next ordinary tab. With two ordinary tabs and one context
    // group in the layout, a third ordinary tab goes to index 2 and the group moves to 3.
    if (contextId == 0) {
        // The ordinary tabs come first, the context groups after them.
        m_tabs->insertWidget(m_ordinaryTabs++, tab, 0, Qt::AlignBottom);
    } else {
        Context& context = ContextGroup(contextId);
        context.tabs->addWidget(tab, 0, Qt::AlignBottom);
        // The context may have been shown before this category was added, so the tab takes over
        // the recorded state.
        tab->setVisible(context.shown);
    }
    // The stack shows its first page by itself, but the tab still has to be checked.
    if (m_categories.size() == 1) SetActiveCategory(category);
    return category;
}

// Compares the exact name; among equal names the one added first is found, and an unknown name
// gives null.
CRibbonCategory* CRibbonBar::Category(const QString& name) const {
    for (CRibbonCategory* category : m_categories)
        if (category->Name() == name) return category;
    return nullptr;
}

bool CRibbonBar::IsCategoryVisible(const CRibbonCategory* category) const {
    const int context = category->ContextId();
    return context == 0 || IsContextShown(context);
}

void CRibbonBar::SetActiveCategory(CRibbonCategory* category) {
    // Null is ignored, so the result of Category() can be passed straight in. A category of a
    // hidden context is refused, which keeps the page on show matched to a visible tab.
    if (!category || !IsCategoryVisible(category)) return;
    m_pages->setCurrentWidget(category);
    // setChecked does not send clicked, so this cannot call itself through the tab's connection.
    m_tabOf.value(category)->setChecked(true);
}

CRibbonCategory* CRibbonBar::ActiveCategory() const {
    // The cast holds because AddCategory puts nothing but categories into the stack. Null while
    // the stack is empty.
    return static_cast<CRibbonCategory*>(m_pages->currentWidget());
}

// Looks up the record and creates it on first use. The reference points into the hash, and
// inserting another context may move the record, so callers use it within one call and do not
// store it.
CRibbonBar::Context& CRibbonBar::ContextGroup(int contextId) {
    Context& context = m_contexts[contextId];
    // A null group marks a record that operator[] has just inserted.
    if (!context.group) {
        context.group = new QWidget(this);
        context.group->setObjectName(QStringLiteral("context_%1").arg(contextId));
        auto* column = new QVBoxLayout(context.group);
        column->setContentsMargins(6, 0, 0, 0);
        column->setSpacing(0);
        context.caption = new QLabel(context.group);
        context.caption->setAlignment(Qt::AlignCenter);
        column->addWidget(context.caption);
        context.tabs = new QHBoxLayout;
        context.tabs->setSpacing(1);
        column->addLayout(context.tabs);
        // Appended at the end, so the groups stand in the order of their first use.
        m_tabs->addWidget(context.group, 0, Qt::AlignBottom);
        // Matches the record's initial shown = false until ShowContext says otherwise.
        context.group->setVisible(false);
    }
    return context;
}

void CRibbonBar::SetContext(int contextId, const QString& caption, const QColor& colour) {
    Context& context = ContextGroup(contextId);
    context.caption->setText(caption);
    const QString band = colour.name();
    context.caption->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; padding: 1px 8px; }")
            .arg(band));
    // Kept because FitTabs builds the style sheet anew for another padding.
    context.colour = colour;
    context.group->setStyleSheet(ContextStyle(colour, m_tabPadding));
}

void CRibbonBar::ShowContext(int contextId, bool show) {
    Context& context = ContextGroup(contextId);
    // Recorded before anything else, since IsCategoryVisible, and through it SetActiveCategory,
    // reads this flag.
    context.shown = show;
    context.group->setVisible(show);
    // AddCategory may have hidden the tabs one by one, and a widget hidden that way stays hidden
    // when its parent shows, so the group alone is not enough.
    for (CRibbonCategory* category : m_categories)
        if (category->ContextId() == contextId) ShowTab(category, show);
    // A group that appears or goes changes the width the row needs.
    FitTabs();
    // A hidden category cannot stay the active one.
    if (!show && ActiveCategory() && ActiveCategory()->ContextId() == contextId)
        for (CRibbonCategory* category : m_categories)
            if (category->ContextId() == 0) {
                // The first ordinary category in order of adding takes over. If there is none, the
                // page stays as it is.
                SetActiveCategory(category);
                break;
            }
}

void CRibbonBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitTabs();
}

void CRibbonBar::FitTabs() {
    // Starts from the widest padding each time, so the tabs widen again when room returns. If the
    // row needs 900 at 12 and 820 at 8, a bar 850 wide ends at 8. At 4 the loop ends whether the
    // row fits or not.
    for (const int padding : kTabPaddings) {
        if (padding != m_tabPadding) {
            m_tabPadding = padding;
            // Tabs placed in a context group have the group as parent, so this loop restyles the
            // ordinary ones.
            for (Tab* tab : std::as_const(m_tabOf))
                if (tab->parentWidget() == this) tab->setStyleSheet(TabStyle(padding));
            for (const Context& context : std::as_const(m_contexts)) {
                context.group->setStyleSheet(ContextStyle(context.colour, padding));
                // Layouts cache their size hints; without these calls the width check below could
                // still see the former padding.
                context.group->layout()->invalidate();
                context.group->updateGeometry();
            }
            m_tabs->invalidate();
            m_tabRow->invalidate();
        }
        if (m_tabRow->sizeHint().width() <= width()) break;
    }
}

bool CRibbonBar::IsContextShown(int contextId) const {
    // value() gives a default record for an unknown number, so asking creates no group, unlike
    // ContextGroup.
    return m_contexts.value(contextId).shown;
}

void CRibbonBar::ShowTab(CRibbonCategory* category, bool shown) {
    if (Tab* tab = m_tabOf.value(category)) tab->setVisible(shown);
}

// Collects the elements from the application button through the toolbar and tabs to the buttons at
// the right. Tabs of hidden contexts are left out, so no key tip leads to a category that cannot
// be activated.
QList<IRibbonKeyTip*> CRibbonBar::TopRowElements() const {
    QList<IRibbonKeyTip*> elements;
    if (m_applicationButton) elements << m_applicationButton;
    for (CRibbonButton* button : m_quickAccess)
        elements << button;
    for (CRibbonCategory* category : m_categories)
        if (IsCategoryVisible(category)) elements << m_tabOf.value(category);
    for (CRibbonButton* button : m_tabRowButtons)
        elements << button;
    return elements;
}

// Searches the hash backwards, by tab. The application button is a Tab too but is not in the hash,
// so it gives null.
CRibbonCategory* CRibbonBar::CategoryOfTab(QWidget* widget) const {
    for (auto it = m_tabOf.constBegin(); it != m_tabOf.constEnd(); ++it)
        if (it.value() == widget) return it.key();
    return nullptr;
}
