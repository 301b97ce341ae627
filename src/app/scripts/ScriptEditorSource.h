#pragma once
#include <QString>
#include <QStringList>

// What the command dialogs may ask of the open script editor. The main frame
// implements it and registers itself with the application object while it exists.
class IScriptEditorSource {
public:
    virtual ~IScriptEditorSource() = default;
    // The whole text of the script being edited; empty when no script window is open.
    virtual QString GetEditorScriptText() const = 0;
    // Adds the variables the script sets itself (not those it REQUIRES); nothing
    // when no script window is open.
    virtual void GetEditorVariableNames(QStringList& names) const = 0;
};
