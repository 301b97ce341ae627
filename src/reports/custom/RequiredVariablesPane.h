#pragma once
#include "ScriptParseView.h"

#include <QDockWidget>
#include <QHash>
#include <QObject>
#include <QString>

class CGridCtrl;
class CLumevoApp;
class QPushButton;

// What the render view of a script asks of the pane of its required variables.
class IRequiredVariables {
public:
    virtual ~IRequiredVariables() = default;
    // Replaces the rows by the variables of prompts (key to prompt); the maps stay the
    // caller's and must outlive the next call.
    virtual void AddVariable(ScriptVariableMap* prompts, ScriptVariableMap* values,
                             ScriptVariableMap* choices, QObject* notify) = 0;
    virtual ScriptVariableMap* GetVariableValues() const = 0;
    virtual bool HasMissingValues() const = 0;
    virtual void FocusVariable(const QString& key) = 0;
};

// The window told, always through the event queue, that the values were written back.
class IVarValuesChangedClient {
public:
    virtual ~IVarValuesChangedClient() = default;
    virtual void OnVarValuesChanged(quintptr wParam, qintptr lParam) = 0;
};

// The docked list of the variables a script requires, edited in place.
class CRequiredVariablesPane : public QDockWidget, public IRequiredVariables {
    Q_OBJECT
public:
    explicit CRequiredVariablesPane(CLumevoApp& app, QWidget* parent = nullptr);

    void AddVariable(ScriptVariableMap* prompts, ScriptVariableMap* values, ScriptVariableMap* choices,
                     QObject* notify) override;
    ScriptVariableMap* GetVariableValues() const override { return m_values; }
    bool HasMissingValues() const override;
    void FocusVariable(const QString& key) override;

    CGridCtrl* Grid() const { return m_grid; }
    QPushButton* UpdateButton() const { return m_update; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitGrid();
    void OnUpdate();

    CLumevoApp& m_app;
    CGridCtrl* m_grid;
    QPushButton* m_update;
    QHash<QString, QString> m_promptToKey;
    ScriptVariableMap* m_values = nullptr;
    ScriptVariableMap* m_choices = nullptr;
    QObject* m_notify = nullptr;
};
