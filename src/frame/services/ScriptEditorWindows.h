#pragma once
#include <QHash>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <optional>

class CDatabase;
class QDockWidget;
class QWidget;
class IScriptParseView;
class IScriptWindow;

using TalkThemeMap = QHash<quint16, std::optional<QString>>;

// The docking pane of the script line editor. The pane widget owns this object.
class ICustomScriptEditorPane {
public:
    virtual ~ICustomScriptEditorPane() = default;
    virtual QDockWidget* Pane() = 0;
    // The whole text of the open script.
    virtual QString GetScriptText() const = 0;
    virtual QString GetScriptName() const = 0;
    virtual bool IsScriptOpen() const = 0;
    virtual bool IsScriptModified() const = 0;
    virtual bool IsScaleView() const = 0;
    virtual void ToggleScaleView() = 0;
    // The list of script lines, which gets the focus after an insertion.
    virtual QWidget* GetScriptListBox() = 0;
    // The script window and its view; the pane parses inserted lines with the view and
    // has the window show the script it opens.
    virtual void SetParseView(IScriptParseView* view, IScriptWindow* window) = 0;
    virtual void PrintScript() = 0;
};

// The script window as the editor pane reaches it.
class IScriptWindow {
public:
    virtual ~IScriptWindow() = default;
    // Shows the script open in the editor pane, for the period and under the name given.
    virtual void DisplayScript(CDatabase* database, const QString& startDate, const QString& endDate,
                               const QString& scriptName) = 0;
};

// The view of the script window that shows the script being edited as pages.
// The view widget owns this object.
class IScriptParseView {
public:
    virtual ~IScriptParseView() = default;
    virtual QWidget* View() = 0;
    virtual void AttachEditor(QWidget* scriptListBox, ICustomScriptEditorPane* editor,
                              QDockWidget* variablesPane) = 0;
    virtual void SetPageSetup(short paperSize, short orientation, const QMargins& marginsMm) = 0;
    virtual void SetFitToPage(bool fit) = 0;
    virtual void ClearScript() = 0;
    virtual void SetReportData(CDatabase* database, const TalkThemeMap* themes,
                               const QHash<QString, QString>* times, const QHash<QString, QString>* changes,
                               const QHash<QString, QString>* overrides, const QString& startDate,
                               const QString& endDate) = 0;
    virtual void SetLocalCongregation(const QString& congregation) = 0;
    virtual void SetReportTitle(const QString& title) = 0;
    virtual void SetVariablesPane(QDockWidget* pane) = 0;
    // Lays out its parts and the pages again after a resize.
    virtual void RecalcLayout() = 0;
    virtual void GetVariableNames(QStringList& names) const = 0;
};

// Where the script editor's windows come from.
class IScriptEditorWindows {
public:
    virtual ~IScriptEditorWindows() = default;
    // The editor pane, a child of the frame; null when it cannot be made.
    virtual ICustomScriptEditorPane* CreateEditorPane(QWidget* frame) = 0;
    // The parse view, a child of the script window.
    virtual IScriptParseView* CreateParseView(QWidget* scriptWindow) = 0;
};
