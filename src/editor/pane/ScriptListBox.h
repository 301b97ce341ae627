#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QListWidget>
#include <QString>

class CScriptCommand;
class QListWidgetItem;

// A piece of a display line as the list draws it.
struct ScriptListRun {
    QString text;
    QColor colour;
    bool bold = false;
};

// The script editor's list of script lines: one item per line, its parsed command
// as item data (not owned). Each item is laid out as display lines, drawn in the
// syntax colours and underlined in red when the parser recorded an error for it.
class CScriptListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CScriptListBox(QWidget* parent = nullptr);

    // Stored colour values, in this order.
    void SetColours(quint32 comment, quint32 error, quint32 normal, quint32 keyword, quint32 function,
                    quint32 variable);
    // The base colour of the item's text: comment, error (a line the parser kept as a
    // comment), normal, or the window text colour for an item without a command.
    QColor GetLineColour(int index) const;
    const QFont& GetListFont() const { return m_font; }

    static void SetItemCommand(QListWidgetItem* item, CScriptCommand* command);
    static CScriptCommand* GetItemCommand(const QListWidgetItem* item);

    // The item text as display lines separated by line feeds.
    QString FormatCommandText(const QString& itemText) const;
    int CountDisplayLines(const QString& itemText) const;
    // The width the layout wraps to: inside the frame, less a vertical scroll bar
    // whether or not one shows.
    int AvailableWidth() const;
    // Item height: "1000" in the list font plus 2, for each display line, at most 255.
    int MeasureItem(const QString& itemText) const;

    // The display lines of the item cut into runs: keywords and function names bold in
    // their colours, variables in theirs, everything else in the base colour.
    QList<QList<ScriptListRun>> GetDisplayRuns(int index, const QColor& base) const;

protected:
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont m_font;
    quint32 m_normal = 0x02000000;
    quint32 m_comment = 0x02008000;
    quint32 m_error = 0x02FF0000;
    quint32 m_keyword = 0x02FF4040;
    quint32 m_function = 0x02FF00FF;
    quint32 m_variable = 0x0240C040;
};
