#pragma once
#include "CommandTarget.h"
#include "RequiredVariablesPane.h"
#include "ScriptParseView.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CScriptCommand;
class CScriptRenderView;
struct CScriptRenderState;
class CScriptViewPagerBar;
class ICustomScriptEditorPane;

// The view a custom report or the script window shows: the render view with the page
// navigation bar below it. Every operation goes on to the render view; as the report
// window's command target it prints, previews and copies.
class CScriptParseView : public QWidget,
                         public IScriptReportView,
                         public ICommandTarget,
                         public IVarValuesChangedClient {
    Q_OBJECT
public:
    explicit CScriptParseView(QWidget* parent = nullptr);
    ~CScriptParseView() override;

    CScriptRenderView* GetRenderView() const { return m_renderView; }
    CScriptViewPagerBar* GetPagerBar() const { return m_pagerBar; }

    // The render view's operations for the script editor; the pages follow a change.
    void SetDateRange(const QString& periodStart, const QString& periodEnd);
    int InsertScriptLines(QStringList& lines, CScriptCommand* before, CScriptCommand** first,
                          bool checkVariables);
    void DeleteCommands(const QList<CScriptCommand*>& commands);
    void UpdateVariable(CScriptCommand* command);
    void RemoveVariable(const QList<int>& editorLines);
    void PostEditCommand(CScriptCommand* command, bool post);
    int GetNumTabStops() const;
    void GetStateAtLine(int line, CScriptRenderState& state, QString& table, QString& indent, quint8& sqlLoop,
                        QString& sql) const;

    // IScriptParseView
    QWidget* View() override { return this; }
    void AttachEditor(QWidget* scriptListBox, ICustomScriptEditorPane* editor,
                      QDockWidget* variablesPane) override;
    void SetPageSetup(short paperSize, short orientation, const QMargins& marginsMm) override;
    void SetFitToPage(bool fit) override;
    void ClearScript() override;
    void SetReportData(CDatabase* database, const TalkThemeMap* themes, const QHash<QString, QString>* times,
                       const QHash<QString, QString>* changes, const QHash<QString, QString>* overrides,
                       const QString& startDate, const QString& endDate) override;
    void SetLocalCongregation(const QString& congregation) override;
    void SetReportTitle(const QString& title) override;
    void SetVariablesPane(QDockWidget* pane) override;
    void RecalcLayout() override;
    void GetVariableNames(QStringList& names) const override;

    // IScriptReportView
    void SetEditorMode(bool editorMode) override;
    void SetScriptText(const QString& text) override;
    void DetachVariableMaps(std::unique_ptr<ScriptVariableMap>& prompts,
                            std::unique_ptr<ScriptVariableMap>& values,
                            std::unique_ptr<ScriptVariableMap>& choices) override;
    void SetVariableValues(std::unique_ptr<ScriptVariableMap> values) override;
    void SetVariableChoices(std::unique_ptr<ScriptVariableMap> choices) override;
    void ParseScript() override;
    void RecalcPageLayout() override;
    void Serialize(CArchive& ar) override;
    bool PrintTo(QPrinter& printer) override;

    // ICommandTarget
    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;

    // The variables pane's values were written back: passed on to the render view.
    void OnVarValuesChanged(quintptr wParam, qintptr lParam) override;

Q_SIGNALS:
    // The script window follows the render view's horizontal scrolling.
    void HorizontalScrolled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UsePane(QDockWidget* pane);

    CScriptRenderView* m_renderView;
    CScriptViewPagerBar* m_pagerBar;
    ICustomScriptEditorPane* m_editorPane = nullptr;
    QPointer<QWidget> m_scriptListBox;
};
