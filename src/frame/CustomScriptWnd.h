#pragma once
#include "ScriptEditorWindows.h"
#include "TalkThemes.h"

#include <QHash>
#include <QMargins>
#include <QMdiSubWindow>
#include <QPointer>

class CDatabase;
class CLumevoApp;
class ICustomScriptEditorPane;
class IScriptEditorWindows;
class IScriptParseView;
class QDockWidget;

// What the script window asks of the main frame when it closes. Both requests
// are posted: the frame acts on them after the window has gone.
class IScriptWindowHost {
public:
    virtual ~IScriptWindowHost() = default;
    // Takes the pane out of the frame's docking layout.
    virtual void RemovePane(QDockWidget* pane) = 0;
    virtual void PostResetMember(int paneId) = 0;
    virtual void PostCloseScriptEditor() = 0;
};

// The custom script editor's document window: it shows the script being edited
// as laid-out pages in a parse view, beside the editor pane and the
// required-variables pane that the frame docks. It has no document.
class CMyCustomScriptWnd : public QMdiSubWindow, public IScriptWindow {
    Q_OBJECT

public:
    CMyCustomScriptWnd(CLumevoApp& app, IScriptEditorWindows& windows, IScriptWindowHost& host,
                       QWidget* parent = nullptr);
    ~CMyCustomScriptWnd() override;

    void SetEditorPane(ICustomScriptEditorPane* pane) { m_pEditorPane = pane; }
    void SetVariablesPane(QDockWidget* pane);
    IScriptParseView* GetParseView() const { return m_pParseView; }
    // Shows the script open in the editor pane, for the period and under the name given.
    void DisplayScript(CDatabase* database, const QString& startDate, const QString& endDate,
                       const QString& scriptName) override;
    void RecalcViewLayout();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnActiveChanged(Qt::WindowStates oldState, Qt::WindowStates newState);

    CLumevoApp& m_app;
    IScriptEditorWindows& m_windows;
    IScriptWindowHost& m_host;
    QWidget* m_client;
    ICustomScriptEditorPane* m_pEditorPane = nullptr;
    IScriptParseView* m_pParseView = nullptr;
    QPointer<QWidget> m_viewWidget;
    QMargins m_margins;
    short m_paperSize = 9;
    short m_orientation = 1;
    CDatabase* m_database = nullptr;
    TalkThemeMap m_talkThemes;
    QString m_startDate;
    QString m_endDate;
    QHash<QString, QString> m_meetingTimes;
    QHash<QString, QString> m_timeChanges;
    QHash<QString, QString> m_overrideTimes;
    QDockWidget* m_pVariablesPane = nullptr;
};
