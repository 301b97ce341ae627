#pragma once
#include "ScriptEditorWindows.h"

#include <QHash>
#include <QMap>
#include <QMargins>
#include <QString>
#include <memory>

class CArchive;
class CDatabase;
class QPrinter;
class QWidget;

using ScriptVariableMap = QMap<QString, QString>;

// The view that parses, runs and shows a report script. One made without a window still
// scans a script for the variables it requires.
class IScriptReportView : public IScriptParseView {
public:
    // false: shows a report rather than the script editor's preview.
    virtual void SetEditorMode(bool editorMode) = 0;
    virtual void SetScriptText(const QString& text) = 0;
    // Gives away the prompt, value and choice maps of the script's REQUIRES declarations
    // and keeps new empty ones.
    virtual void DetachVariableMaps(std::unique_ptr<ScriptVariableMap>& prompts,
                                    std::unique_ptr<ScriptVariableMap>& values,
                                    std::unique_ptr<ScriptVariableMap>& choices) = 0;
    virtual void SetVariableValues(std::unique_ptr<ScriptVariableMap> values) = 0;
    virtual void SetVariableChoices(std::unique_ptr<ScriptVariableMap> choices) = 0;
    // Parses and runs the script.
    virtual void ParseScript() = 0;
    virtual void RecalcPageLayout() = 0;
    // The commands of the last run: written, or read in place of the current ones; a read
    // follows the archive's object schema and throws CArchiveException on bad input.
    virtual void Serialize(CArchive& ar) = 0;
    // Prints every page on the printer as it is set up, without a dialog.
    // False, after saying why, when the printer would not take the job.
    virtual bool PrintTo(QPrinter& printer) = 0;
};

// The dialog that asks for the values of the variables a script requires.
class IVariablePromptsDlg {
public:
    virtual ~IVariablePromptsDlg() = default;
    // The maps stay the caller's; the dialog writes the values given on OK.
    virtual void SetVariableMaps(ScriptVariableMap* prompts, ScriptVariableMap* values,
                                 ScriptVariableMap* choices) = 0;
    // QDialog::Accepted or Rejected.
    virtual int DoModal() = 0;
};

// Makes the script views and prompt dialogs of the rendering side.
class IScriptViewFactory {
public:
    virtual ~IScriptViewFactory() = default;
    // A view in the parent; without one a windowless view for scanning.
    virtual std::unique_ptr<IScriptReportView> CreateView(QWidget* parent) = 0;
    virtual std::unique_ptr<IVariablePromptsDlg> CreatePromptsDlg(QWidget* parent) = 0;
};

// The factory registered at start-up; null while none is: then there are no custom reports.
IScriptViewFactory* GetScriptViewFactory();
void SetScriptViewFactory(IScriptViewFactory* factory);
