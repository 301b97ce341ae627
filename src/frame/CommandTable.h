#pragma once
#include <QChar>
#include <QKeySequence>
#include <QList>
#include <QString>

// Who serves a command on its route: the active view and document, the main
// frame, the application, or the widget with the keyboard focus.
enum class CommandRoute {
    Frame,       // a handler of the main frame
    Application, // the application object
    Document,    // the active report document or its view
    Focus,       // the edit control that has the keyboard focus
    DropDown,    // a drop-down button: pressing it does nothing; its items do the work
};

// What a command waits for beyond the frame. Until that part of the program is
// there, the command stays disabled.
enum class CommandNeed {
    None,
    Reports,        // report documents and standard reports, the talk request list
    Schedule,       // talk schedule: the maintenance sheet, assignments, wizards
    Congregations,  // congregations, speakers and talk titles
    Preferences,    // preferences and outside services
    ScriptEditor,   // report script editor with its views
    ScriptCommands, // script command insertion and re-editing
    Backup,         // database backup and backup reminder
    DatabaseFiles,  // restore, compact, purge and convert
    Transfer,       // transfer archive
    Updates,        // update check and downloads
    TipOfTheDay,    // tip of the day
};

enum class CommandKind { Button, Check, Radio };

// One command of the ribbon, the menus and the accelerators.
struct CCommandInfo {
    int id;
    const char* symbol;
    int captionId;         // string id of the text, with the menus' mnemonic
    QChar keyTip;          // the ribbon's key tip, or none
    const char* shortcuts; // accelerators separated by ";", portable key names
    CommandKind kind;
    CommandRoute route;
    CommandNeed need;

    QList<QKeySequence> Shortcuts() const;
};

// The command inventory: every command once, in one table.
class CCommandTable {
public:
    static const QList<CCommandInfo>& Commands();
    // Null for an id that is no command of the table.
    static const CCommandInfo* Find(int id);
    // The text of the command in the current language.
    static QString Caption(const CCommandInfo& command);
    // The status-bar prompt and the tool tip, from the string of the command's own id when it has one.
    static QString Prompt(int id);
    static QString ToolTip(int id);
    // The name of the part of the program a command waits for; empty for None.
    static QString NeedName(CommandNeed need);

    // The fifteen language commands with their language index.
    struct LanguageCommand {
        int id;
        int language;
    };
    static const QList<LanguageCommand>& LanguageCommands();
    // -1 for an id that is no language command.
    static int LanguageOf(int id);
};
