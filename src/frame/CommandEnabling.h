#pragma once
#include "CommandTable.h"

#include <QSet>

// What the enabling rules read of the application, gathered afresh each time
// they are asked; nothing of it is cached between two requests.
struct CFrameState {
    bool accessRuntime15 = true;    // the installed Access is version 15 or later
    bool accdb = false;             // the database is an ACCDB file
    bool storedPassword = false;    // a database password is kept in the settings
    int openDocuments = 0;          // report documents open in the frame
    bool activeDocument = false;    // one of them is the active window
    bool anyReportModified = false; // one of them has unsaved changes
    bool editorPane = false;        // the script editor's pane exists
    bool scriptOpen = false;        // ... and has a script open
    bool scriptModified = false;    // ... with unsaved changes
    bool scaleView = false;         // ... shown scaled to the page
    int language = 0;               // the running interface language
    unsigned applicationLook = 0;   // the stored visual style
    bool downloadHelpDocumentation = false;
    bool talkRequestListVisible = false;
    bool siblingInstalled = false; // the sibling product was found at start-up
    bool statusBarVisible = true;
    bool anyDocumentWindow = false;       // some window is open in the document area
    bool minimisedDocumentWindow = false; // ... and one of them is minimised to an icon
    // The edit control with the keyboard focus can do these.
    bool canCopy = false;
    bool canCut = false;
    bool canPaste = false;
    bool canUndo = false;
    // The parts of the program that are there to serve their commands.
    QSet<CommandNeed> available;
};

// The state of one command's ribbon button and menu item.
struct CCommandState {
    bool enabled = true;
    bool checked = false; // check mark, or the radio mark of a Radio command

    bool operator==(const CCommandState&) const = default;
};

// The enabling, check and radio rules of the frame's commands, as one function
// of the application's state.
class CCommandEnabling {
public:
    static CCommandState Evaluate(int id, const CFrameState& state);
};
