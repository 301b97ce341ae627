/*
 * Builds one QAction for each command in the table and sends every trigger, as a command id, to
 * the single route function given at construction. Apply later refreshes the enabled and check
 * states from a caller's function. Recent-file actions are kept in a list of their own and rebuilt
 * on each request, so Apply does not reach them.
 */
#include "CommandActions.h"

#include "CommandIds.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {
// The key tip's letter doubles as the menus' mnemonic where the text has none.
QString WithMnemonic(QString text, QChar keyTip) {
    // For example, "Print" with key tip R becomes "P&rint"; a letter that does not occur leaves
    // the text as it is.
    if (keyTip.isNull() || text.contains(u'&')) return text;
    const qsizetype at = text.indexOf(keyTip, 0, Qt::CaseInsensitive);
    if (at >= 0) text.insert(at, u'&');
    return text;
}
} // namespace

CCommandActions::CCommandActions(QWidget* window, std::function<void(int)> route)
    : QObject(window), m_window(window), m_route(std::move(route)) {
    auto* styles = new QActionGroup(this);
    // The group does not uncheck the other radio actions itself; Apply sets each mark from the
    // state.
    styles->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (const CCommandInfo& command : CCommandTable::Commands()) {
        auto* action = new QAction(WithMnemonic(CCommandTable::Caption(command), command.keyTip), this);
        action->setObjectName(QStringLiteral("action_%1").arg(command.id));
        action->setData(command.id);
        action->setShortcuts(command.Shortcuts());
        action->setCheckable(command.kind != CommandKind::Button);
        if (command.kind == CommandKind::Radio) styles->addAction(action);
        const QString prompt = CCommandTable::Prompt(command.id);
        const QString tip = CCommandTable::ToolTip(command.id);
        action->setStatusTip(prompt);
        action->setToolTip(tip.isEmpty() ? QString(action->text()).remove(u'&') : tip);
        // Keeps Qt on macOS from moving an action to the application menu because of its text.
        action->setMenuRole(QAction::NoRole);
        const int id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { m_route(id); });
        // The accelerators work with no menu shown.
        if (!action->shortcuts().isEmpty()) m_window->addAction(action);
        m_actions.insert(id, action);
    }
}

void CCommandActions::Apply(const std::function<CCommandState(int)>& stateOf) {
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        const CCommandState state = stateOf(it.key());
        it.value()->setEnabled(state.enabled);
        // setChecked does not emit triggered, so refreshing the marks never runs a command.
        if (it.value()->isCheckable()) it.value()->setChecked(state.checked);
    }
}

QList<QAction*> CCommandActions::RecentFileActions(const QStringList& files, bool enabled) {
    // Pointers returned by an earlier call are invalid from here on, so callers must take the new
    // list.
    qDeleteAll(m_recent);
    m_recent.clear();
    for (int i = 0; i < files.size(); ++i) {
        const int id = Cmd::ID_FILE_MRU_FILE1 + i;
        auto* action =
            new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()), this);
        action->setObjectName(QStringLiteral("action_%1").arg(id));
        action->setData(id);
        action->setToolTip(QDir::toNativeSeparators(files[i]));
        action->setStatusTip(QDir::toNativeSeparators(files[i]));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, id] { m_route(id); });
        m_recent << action;
    }
    return m_recent;
}
