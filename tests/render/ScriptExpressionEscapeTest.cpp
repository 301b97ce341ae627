#include "ScriptRenderCore.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <functional>

namespace {

class ScriptExpressionEscapeTest : public AppTest {};

// Escape pressed while one long assignment is worked out stops it there, as it
// stops a loop between two passes; the commands the run still carries out
// afterwards keep their values.
TEST_F(ScriptExpressionEscapeTest, EscapeStopsALongExpression) {
    CScriptRenderCore core;
    core.PumpIntervalMs = 0;
    QObject receiver;
    // Pressed after a hundred turns of the run's event loop, well inside the
    // long expression, so that the run's own input filter sees the key.
    int turns = 0;
    std::function<void()> press = [&] {
        if (!core.IsRunning() || ++turns < 100) {
            QMetaObject::invokeMethod(&receiver, press, Qt::QueuedConnection);
            return;
        }
        QCoreApplication::postEvent(&receiver,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    QMetaObject::invokeMethod(&receiver, press, Qt::QueuedConnection);
    core.SetScriptText(QStringLiteral("$x = ") + QStringLiteral("(1) + ").repeated(20000) +
                       QStringLiteral("(1)\n$y = (2) + (3)"));
    core.ParseScript();
    EXPECT_EQ(turns, 100);
    EXPECT_EQ(core.VariableValues->value(QStringLiteral("x")), QStringLiteral("<ERROR>"));
    EXPECT_EQ(core.VariableValues->value(QStringLiteral("y")), QStringLiteral("5"));
    QCoreApplication::removePostedEvents(&receiver);

    // Without Escape the same expression has its value.
    core.ParseScript();
    EXPECT_EQ(core.VariableValues->value(QStringLiteral("x")), QStringLiteral("20001"));
}

} // namespace
