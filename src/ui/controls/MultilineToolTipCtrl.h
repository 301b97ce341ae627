#pragma once
#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

// A tool tip for texts of several lines: empty lines are dropped and the tip
// is as wide as its longest line. Each tool is a widget with its own text;
// the tip shows when the pointer rests on an active tool.
class CMultilineToolTipCtrl : public QObject {
public:
    explicit CMultilineToolTipCtrl(QWidget* parent);
    ~CMultilineToolTipCtrl() override;

    void AddTool(QWidget* tool, const QString& text);
    void UpdateTipText(const QString& text, QWidget* tool);
    void Activate(bool active);
    bool IsActive() const { return m_active; }
    // A pointer move over the tool: a tip on show follows it at once.
    void RelayEvent(QWidget* tool, const QPoint& globalPosition);
    void ShowTip(QWidget* tool, const QPoint& globalPosition);
    void HideTip();

    // The tool's text as shown, its lines joined by "\n".
    QString GetText(QWidget* tool) const;
    // The width of the tool's longest line in the tip's font.
    int GetMaxTipWidth(QWidget* tool) const;
    QLabel* TipWindow() const { return m_tip; }

    // The lines of a text: cut at each run of CR and LF, so no line is empty.
    static QStringList SplitLines(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tool {
        QStringList lines;
        int width = 0;
    };
    Tool Prepare(const QString& text) const;

    QHash<QWidget*, Tool> m_tools;
    QPointer<QLabel> m_tip;
    QWidget* m_shownFor = nullptr;
    bool m_active = true;
};
