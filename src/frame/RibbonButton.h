#pragma once
#include <QCheckBox>
#include <QToolButton>

class QAction;
class QMenu;

// An element of the ribbon that its key tip reaches.
class IRibbonKeyTip {
public:
    virtual ~IRibbonKeyTip() = default;
    virtual QChar KeyTip() const = 0;
    // Runs the command, or opens the menu of a drop-down.
    virtual void Activate() = 0;
    virtual QWidget* Widget() = 0;
};

// One button of the ribbon, bound to a command's action: it follows the
// action's enabled and checked state and triggers it, but keeps a label and a
// size of its own, since one command may stand in several places.
class CRibbonButton : public QToolButton, public IRibbonKeyTip {
    Q_OBJECT

public:
    enum class Size { Large, Small, IconOnly };
    enum class Popup {
        None,     // pressing it runs the command
        DropDown, // pressing it opens the menu; the command itself does nothing
        Split,    // the button runs the command, its arrow opens the menu
    };

    CRibbonButton(QAction* action, const QString& label, Size size, QWidget* parent);

    QAction* Action() const { return m_action; }
    bool IsLarge() const { return m_size == Size::Large; }
    // A large button short of room shows as a small one, its label on one line.
    void SetCompact(bool compact);
    void SetMenu(QMenu* menu, Popup popup);
    QChar KeyTip() const override { return m_keyTip; }
    void SetKeyTip(QChar keyTip) { m_keyTip = keyTip; }
    void Activate() override;
    QWidget* Widget() override { return this; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Sync();
    // The picture of the given side, drawn once the button shows: most of the
    // ribbon's buttons sit on pages and menus a start never opens.
    void SetIconSide(int side);

    QAction* m_action;
    QString m_label;
    Size m_size;
    int m_iconSide = 0;
    bool m_iconDrawn = false;
    bool m_compact = false;
    Popup m_popup = Popup::None;
    QChar m_keyTip;
};

// A check box of the ribbon, bound to a command's checkable action.
class CRibbonCheckBox : public QCheckBox, public IRibbonKeyTip {
    Q_OBJECT

public:
    CRibbonCheckBox(QAction* action, const QString& label, QWidget* parent);

    QAction* Action() const { return m_action; }
    QChar KeyTip() const override { return m_keyTip; }
    void SetKeyTip(QChar keyTip) { m_keyTip = keyTip; }
    void Activate() override;
    QWidget* Widget() override { return this; }

private:
    void Sync();

    QAction* m_action;
    QChar m_keyTip;
};
