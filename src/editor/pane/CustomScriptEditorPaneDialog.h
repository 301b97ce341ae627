#pragma once
#include "ScriptDateRange.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class CScriptCommand;
class CScriptListBox;
class CScriptParseView;
struct CScriptRenderState;
class IScriptWindow;
class QCheckBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

// The script editor pane's contents: the saved scripts with their commands, the report
// period, and the open script's lines, each with the command the parse view made of it.
// The last line of an open script is always an empty spacer, where text goes in when no
// line is selected.
class CCustomScriptEditorPaneDialog : public QWidget {
    Q_OBJECT
public:
    explicit CCustomScriptEditorPaneDialog(QWidget* parent = nullptr);
    // Keeps the report period and Scale View for the next time.
    ~CCustomScriptEditorPaneDialog() override;

    bool IsScriptOpen() const { return m_open; }
    bool IsScriptModified() const { return m_modified; }
    bool IsScaleView() const { return m_scaleView; }
    void SetScaleView(bool scale);
    bool HasDateRange() const { return m_dates.HasDateRange(); }
    QString GetScriptName() const { return m_name; }
    CScriptListBox* GetScriptListBox() const { return m_lines; }
    void SetParseView(CScriptParseView* view, IScriptWindow* window);

    // Every line but the spacer, each followed by "\r\n".
    QString GetScriptText() const;
    // The selected lines as text, taken out of the script when remove is set. False, with
    // the message shown, when that would cut a LOOP or IF block apart.
    bool GetSelectedLines(bool remove, QString& text);
    // Inserts before the first selected line (the spacer without one) and has the lines
    // parsed; lines, when given, go in as they are. False when the view refused them.
    bool InsertScriptText(const QString& text, const QStringList* lines, bool checkVariables);
    void ReplaceSelectedLines(const QString& text, bool checkVariables);
    // One index that starts a block becomes the indexes of the whole block.
    void ExtendSelectionToBlock(QList<int>& indexes) const;
    QList<int> SelectedLines() const;
    // The tabs a line inserted at the caret line gets: those of the nearest non-blank
    // line above, one more after a LOOP or IF.
    QString GetIndentAtSelection() const;
    // The script's state before the first selected line, or after it with atLine; false,
    // with the outputs untouched, without a parse view or a selection.
    bool GetStateAtSelection(CScriptRenderState& state, QString& loopTable, QString& indent, bool atLine,
                             bool& sqlLoop, QString& sql) const;
    void SelectLines(const QList<int>& lines);
    CScriptCommand* LineCommand(int line) const;
    void PrintScript();

    // The script commands.
    void NewScript();
    void EditScript();
    void CopyScript();
    bool RenameScript();
    void DeleteScript();
    void SaveScript();
    void CloseScript();
    // The report period.
    void ApplyDateRange();
    void CancelDateRange();

    // The line commands.
    void CopyLines();
    void CutLines();
    void DeleteLines();
    void PasteLines();
    void SelectAllLines();
    void InsertSpacer();
    void EditLine();
    void UpdateVariable();
    void QuickSave();
    void QuickRestore();
    bool CommentBlock(bool comment);
    void ReformatScript();
    void RefreshScript();
    void ImportText();

    // The line list's context menu for the line at pos (list viewport coordinates).
    QMenu* MakeContextMenu(const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class OpenKind { Edit, Copy, New };
    void OpenScript(const QString& name, const QString& text, OpenKind kind);
    void SetModified(bool modified);
    void UpdateControls(bool dateRangeChanged);
    void RefreshScriptList();
    void AddScriptName(const QString& name);
    void RemoveScriptName(int row);
    void WriteIndex();
    bool ScriptNameExists(const QString& name) const;
    bool AskName(int prompt, int caption, QWidget* parent, QString& name);
    bool CheckDateRange();
    bool LoadSelected(QString& name, QString& text);
    void ShowDates();
    void DateRangeChosen();
    void LinesRemoved(bool toClipboard, const QString& text);
    void NotifyVarValuesChanged();
    void TrimTrailingBlanks();
    void ShowContextMenu(const QPoint& pos);
    // The key's action, or none for a key the pane leaves alone.
    std::function<void()> KeyAction(const QKeyEvent& key, QObject* target);

    QListWidget* m_scripts;
    QPushButton* m_new;
    QPushButton* m_edit;
    QPushButton* m_copy;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QDateEdit* m_start;
    QDateEdit* m_end;
    QCheckBox* m_all;
    QPushButton* m_cancel;
    QPushButton* m_apply;
    CScriptListBox* m_lines;
    QPushButton* m_close;
    QPushButton* m_save;
    QString m_closeCaption;
    QString m_cancelCaption;

    QPointer<CScriptParseView> m_view;
    IScriptWindow* m_window = nullptr;
    // The window, when it is a widget, may close before the pane does.
    QPointer<QObject> m_windowObject;
    bool m_windowIsObject = false;
    QString m_name;
    QString m_caption;
    bool m_open = false;
    bool m_modified = false;
    bool m_hasFile = false;
    bool m_scaleView = true;
    bool m_notify = false;
    QString m_quickText;
    bool m_quickPresent = false;
    CScriptDateRange m_dates;
};
