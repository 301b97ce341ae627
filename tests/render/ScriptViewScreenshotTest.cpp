/*
 * Fills a script view with three hand-made pages, lays them out in editor mode and saves a
 * picture, then does the same for the variable prompts dialog with sample maps. There are no
 * expectations, so a change in looks does not fail the test.
 */
#include "ScriptParseViewWindow.h"
#include "Screenshot.h"
#include "ScriptRenderView.h"
#include "TestEnvironment.h"
#include "VariablePromptsDlg.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

// Not compared with anything: pictures of a custom report's view and of the prompts dialog, for people to
// look at.
class ScriptViewScreenshotTest : public AppTest {
protected:
    void save(QWidget& widget, const char* name) { SaveScreenshot(widget, QLatin1String(name)); }
};

TEST_F(ScriptViewScreenshotTest, AReportInEditorModeAndThePrompts) {
    CScriptParseView view;
    view.SetReportTitle(QStringLiteral("Speakers of the month"));
    QList<CScriptCommand*>& list = view.GetRenderView()->Core().ExecutedList();
    // Captures the core's own list by reference and returns the new command, so each call below
    // appends one command and fills it in place.
    const auto add = [&list]() {
        list.append(new CScriptCommand);
        return list.back();
    };
    for (int page = 1; page <= 3; ++page) {
        add()->SetFont(QString(), 16, 4, 1, 32 | 4, QString());
        add()->SetText(QStringLiteral("Page %1").arg(page), QString(), 0);
        add()->SetEndOfLine();
        add()->SetFont(QString(), 11, 0, 1, 32 | 4, QString());
        add()->SetText(QStringLiteral("Name"), QString(), 0);
        add()->SetTab(false, 8, 1);
        add()->SetText(QStringLiteral("Congregation"), QString(), 0);
        add()->SetEndOfLine();
        add()->SetSeparator(100, 17);
        if (page < 3) add()->SetEndPage();
    }
    view.resize(900, 700);
    view.SetEditorMode(true);
    // Comes after the size, the mode and the commands are set, so that the picture shows a layout
    // made from all three.
    view.RecalcPageLayout();
    save(view, "custom-report-view.png");

    // The two prompts differ on purpose: Speaker has neither a value nor choices, while Colour has
    // a preset value and a list to choose from.
    ScriptVariableMap prompts{{QStringLiteral("Speaker"), QStringLiteral("Which speaker?")},
                              {QStringLiteral("Colour"), QStringLiteral("Which colour?")}};
    ScriptVariableMap values{{QStringLiteral("Colour"), QStringLiteral("red")}};
    ScriptVariableMap choices{{QStringLiteral("Colour"), QStringLiteral("red,green,blue")}};
    CVariablePromptsDlg dialog;
    // Passed by address; the maps are declared before the dialog and so outlive it.
    dialog.SetVariableMaps(&prompts, &values, &choices);
    save(dialog, "variable-prompts.png");
    dialog.reject();
}
