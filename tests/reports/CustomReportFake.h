/*
 * Implements the script view, its prompts dialog and the factory that makes both, in versions that
 * record how they are used. The factory owns one log and hands it by reference to what it creates:
 * views append to its call list and count themselves in and out, and the prompts dialog takes its
 * answer from it. Because those objects hold only a reference, the factory has to outlive them.
 * Set the answer, schema or command bytes in the log before the calls that use them, and read the
 * calls and counters afterwards.
 */
#pragma once
#include "Archive.h"
#include "CommandTarget.h"
#include "ScriptParseView.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <memory>

// A script view that records what it is told: a script with "REQUIRES" needs the variable
// "Who"; its commands are the bytes it was given, read only with the schema it asks for.
struct CustomReportFakeLog {
    QStringList calls;
    int viewsMade = 0;
    int viewsAlive = 0;
    int mapsAlive = 0;
    // Serialize loads only from an archive that reports this schema, so setting 2 makes a load
    // under schema 0 throw.
    quint32 readSchema = 0;
    QByteArray commands = QByteArrayLiteral("\x01\x02\x03");
    int promptsAnswer = QDialog::Accepted;
    int promptsShown = 0;
};

class CustomReportFakeView : public IScriptReportView, public ICommandTarget {
public:
    // viewsMade only grows while viewsAlive falls again in the destructor. After a view is
    // discarded and replaced they read 2 and 1, which tells a replacement from a leak.
    explicit CustomReportFakeView(CustomReportFakeLog& log) : m_log(log) {
        ++m_log.viewsMade;
        ++m_log.viewsAlive;
    }
    ~CustomReportFakeView() override { --m_log.viewsAlive; }
    bool PrintTo(QPrinter&) override {
        m_log.calls << QStringLiteral("PrintTo");
        return true;
    }
    // Made on first use and owned by this object. A window that takes it as a child must let go of
    // it before being destroyed, or Qt would delete it there and m_widget would delete it a second
    // time.
    QWidget* View() override {
        if (!m_widget) m_widget = std::make_unique<QWidget>();
        return m_widget.get();
    }
    // Serves Print Preview alone.
    bool OnCommand(int id) override {
        // Logged before the id is checked, so refused commands appear in the calls too.
        m_log.calls << QStringLiteral("Command %1").arg(id);
        return id == 57609;
    }
    // Empty for other ids, which means "not mine" rather than "disabled".
    std::optional<bool> IsCommandEnabled(int id) const override {
        return id == 57609 ? std::optional<bool>(true) : std::nullopt;
    }
    void AttachEditor(QWidget*, ICustomScriptEditorPane*, QDockWidget*) override {}
    void SetPageSetup(short, short, const QMargins&) override {
        m_log.calls << QStringLiteral("SetPageSetup");
    }
    // The bool is formatted as a number, so false is logged as "SetFitToPage 0".
    void SetFitToPage(bool fit) override { m_log.calls << QStringLiteral("SetFitToPage %1").arg(fit); }
    void ClearScript() override {}
    void SetReportData(CDatabase*, const TalkThemeMap*, const QHash<QString, QString>*,
                       const QHash<QString, QString>*, const QHash<QString, QString>*, const QString& start,
                       const QString& end) override {
        m_log.calls << QStringLiteral("SetReportData %1 %2").arg(start, end);
    }
    void SetLocalCongregation(const QString&) override {
        m_log.calls << QStringLiteral("SetLocalCongregation");
    }
    void SetReportTitle(const QString& title) override {
        m_log.calls << QStringLiteral("SetReportTitle ") + title;
    }
    void SetVariablesPane(QDockWidget*) override {}
    void RecalcLayout() override {}
    void GetVariableNames(QStringList&) const override {}
    void SetEditorMode(bool mode) override { m_log.calls << QStringLiteral("SetEditorMode %1").arg(mode); }
    // Keeps the text because DetachVariableMaps looks in it; set the script before asking for its
    // maps.
    void SetScriptText(const QString& text) override {
        m_text = text;
        m_log.calls << QStringLiteral("SetScriptText ") + text;
    }
    // Replaces all three maps with new ones, so none is null afterwards. "REQUIRES Who" gives one
    // prompt, Who, and "TEXT hello" gives none; values and choices start empty either way.
    void DetachVariableMaps(std::unique_ptr<ScriptVariableMap>& prompts,
                            std::unique_ptr<ScriptVariableMap>& values,
                            std::unique_ptr<ScriptVariableMap>& choices) override {
        prompts = std::make_unique<ScriptVariableMap>();
        values = std::make_unique<ScriptVariableMap>();
        choices = std::make_unique<ScriptVariableMap>();
        if (m_text.contains(QLatin1String("REQUIRES")))
            prompts->insert(QStringLiteral("Who"), QStringLiteral("Who?"));
    }
    void SetVariableValues(std::unique_ptr<ScriptVariableMap> values) override {
        // Has to be logged before the move below empties the pointer. A null map is logged as
        // "none", a map without Who as an empty value.
        m_log.calls << QStringLiteral("SetVariableValues %1")
                           .arg(values ? values->value(QStringLiteral("Who")) : QStringLiteral("none"));
        m_values = std::move(values);
    }
    void SetVariableChoices(std::unique_ptr<ScriptVariableMap> choices) override {
        m_log.calls << QStringLiteral("SetVariableChoices");
        m_choices = std::move(choices);
    }
    void ParseScript() override { m_log.calls << QStringLiteral("ParseScript"); }
    void RecalcPageLayout() override { m_log.calls << QStringLiteral("RecalcPageLayout"); }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteDword(quint32(m_log.commands.size()));
            for (const char byte : m_log.commands)
                ar.WriteByte(quint8(byte));
            return;
        }
        // Checked before any item is read, so a refused load leaves no "Read" entry in the calls.
        if (ar.GetObjectSchema() != m_log.readSchema)
            throw CArchiveException(CArchiveException::badFormat, QStringLiteral("schema"));
        // The count comes from the file, so it goes through RequireItems before the loop relies on
        // it.
        const quint32 count = ar.ReadDword();
        ar.RequireItems(count);
        QByteArray bytes;
        for (quint32 i = 0; i < count; ++i)
            bytes.append(char(ar.ReadByte()));
        // Bytes are logged in hex: 1, 2, 3 become "Read 010203".
        m_log.calls << QStringLiteral("Read ") + QString::fromLatin1(bytes.toHex());
    }

private:
    CustomReportFakeLog& m_log;
    QString m_text;
    std::unique_ptr<ScriptVariableMap> m_values;
    std::unique_ptr<ScriptVariableMap> m_choices;
    std::unique_ptr<QWidget> m_widget;
};

class CustomReportFakePrompts : public IVariablePromptsDlg {
public:
    explicit CustomReportFakePrompts(CustomReportFakeLog& log) : m_log(log) {}
    // Borrows the caller's values map, which must be set before an accepted DoModal and stay alive
    // until it returns.
    void SetVariableMaps(ScriptVariableMap*, ScriptVariableMap* values, ScriptVariableMap*) override {
        m_values = values;
    }
    // Accepting stores Jo under Who before returning; rejecting leaves the map as it was.
    int DoModal() override {
        ++m_log.promptsShown;
        if (m_log.promptsAnswer == QDialog::Accepted)
            m_values->insert(QStringLiteral("Who"), QStringLiteral("Jo"));
        return m_log.promptsAnswer;
    }

private:
    CustomReportFakeLog& m_log;
    ScriptVariableMap* m_values = nullptr;
};

class CustomReportFakeFactory : public IScriptViewFactory {
public:
    CustomReportFakeLog log;
    std::unique_ptr<IScriptReportView> CreateView(QWidget*) override {
        return std::make_unique<CustomReportFakeView>(log);
    }
    std::unique_ptr<IVariablePromptsDlg> CreatePromptsDlg(QWidget*) override {
        return std::make_unique<CustomReportFakePrompts>(log);
    }
};
