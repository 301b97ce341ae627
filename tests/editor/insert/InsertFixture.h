#pragma once
#include "PaneFixture.h"
#include "ScriptInsertCommands.h"

#include <QApplication>
#include <QTimer>
#include <functional>

// The insert commands over the real editor pane and parse view.
class InsertTest : public PaneTest {
protected:
    void TearDown() override {
        m_insert.reset();
        PaneTest::TearDown();
    }
    CScriptInsertCommands& insert() {
        if (!m_insert) {
            m_insert = makeCommands();
            m_insert->SetParseView(m_view.get());
        }
        return *m_insert;
    }
    virtual std::unique_ptr<CScriptInsertCommands> makeCommands() {
        return std::make_unique<CScriptInsertCommands>(&pane(), nullptr);
    }
    // Once the next modal dialog of the type shows, hands it to act (which closes it).
    template <class Dialog> static void onDialog(std::function<void(Dialog&)> act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
    }

    std::unique_ptr<CScriptInsertCommands> m_insert;
};
