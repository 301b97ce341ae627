#pragma once
#include "RibbonButton.h"

#include <QList>
#include <QObject>
#include <QPointer>

class CRibbonBar;
class QKeyEvent;
class QLabel;

// The ribbon's key tips: Alt (or F10) shows a letter on every element of the
// top row; the letter of a category shows the letters of its buttons, and the
// letter of a button runs it. Escape goes back one level; a click ends them.
class CRibbonKeyTips : public QObject {
public:
    explicit CRibbonKeyTips(CRibbonBar& bar);
    ~CRibbonKeyTips() override;

    enum class Level { Off, Top, Category };
    Level CurrentLevel() const { return m_level; }
    void Start();
    void Stop();
    // Acts on a key as the key tips do; false when the key means nothing to them.
    bool HandleKey(QKeyEvent* event);

    // The element whose key tip is the key pressed, or null.
    static IRibbonKeyTip* Match(const QList<IRibbonKeyTip*>& elements, const QKeyEvent* event);
    // A label with each visible element's key tip, under the element, as a child of parent.
    static QList<QLabel*> ShowLabels(const QList<IRibbonKeyTip*>& elements, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLevel(Level level);
    void ClearLabels();

    CRibbonBar& m_bar;
    Level m_level = Level::Off;
    QList<QLabel*> m_labels;
    bool m_altAlone = false;
};
