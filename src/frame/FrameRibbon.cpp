/*
 * Fills a ribbon bar from a table of categories, panels and elements, turning command ids into
 * shared actions, labels and key tips. Build sets up the application menu, the quick access
 * commands, the tab row and the script editor's context, then walks the table once. A panel button
 * is purely a table entry, so adding one needs a line in Layout and a matching action but no
 * change to Build. The helpers keep no state of their own between calls.
 */
#include "FrameRibbon.h"

#include "CommandActions.h"
#include "CommandIds.h"
#include "FrameStrings.h"
#include "LumevoApp.h"
#include "RibbonApplicationMenu.h"
#include "RibbonBar.h"
#include "RibbonPanel.h"

#include <QAction>
#include <QColor>
#include <QMenu>

using namespace Cmd;
using namespace FrameText;

namespace {
enum class Kind { Large, Small, Check };
using Popup = CRibbonButton::Popup;

// The defaults let an entry with just an id mean a large button without a menu, labelled with the
// command's text. Entries are filled by position, so one that needs only labelId, such as
// ID_BUTTON_WINDOWS, must still spell out kind, items and popup; reordering the fields would
// change the meaning of the table.
struct Element {
    int id;
    Kind kind = Kind::Large;
    QList<int> items = {}; // the drop-down's commands
    Popup popup = Popup::None;
    int labelId = 0; // a label of its own, else the command's text
};
struct Panel {
    int nameId;
    QChar keyTip;
    QList<Element> elements;
};
// contextId is 0 for the ordinary categories. The two script editor categories carry
// ID_CONTEXT_SCRIPT_EDITOR, the id under which Build registers the context's caption and colour.
struct Category {
    int nameId;
    QChar keyTip;
    int contextId;
    QList<Panel> panels;
};

// Both ends are included: 5 and 7 give 5, 6, 7, and a first above last gives an empty list. The
// ids between the ends must be contiguous commands, since each one is looked up as an action.
QList<int> Range(int first, int last) {
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

// Follows the command table, so a language added there appears in the drop-down by itself. The
// classic menus keep a separate list that has to be extended by hand.
QList<int> Languages() {
    QList<int> ids;
    for (const CCommandTable::LanguageCommand& language : CCommandTable::LanguageCommands())
        ids << language.id;
    return ids;
}

// The order of the entries is the order in which Build adds them. The category key tips H, D, S,
// T, L, C and Y differ from each other and from the F of the application button and the A of the
// About button. Panel key tips may repeat between categories, as G does under Settings and Help,
// but not within one. An empty key tip is a null character.
QList<Category> Layout() {
    const Popup drop = Popup::DropDown;
    return {
        {CategoryHome,
         u'H',
         0,
         {{PanelDatabaseOperations,
           {},
           {{ID_BUTTON_STARTUP_MANAGE_CONGREGATIONS}, {ID_BUTTON_STARTUP_MANAGE_ASSIGNMENTS}}},
          {PanelReportOperations,
           {},
           {{ID_BUTTON_STARTUP_CREATE_REPORT}, {ID_BUTTON_STARTUP_MANAGE_REPORTS}}},
          {PanelOtherOperations, {}, {{ID_BUTTON_STARTUP_JOURNAL}, {ID_BUTTON_STARTUP_HELP}}},
          {PanelClipboard, {}, {{ID_EDIT_PASTE}, {ID_EDIT_CUT, Kind::Small}, {ID_EDIT_COPY, Kind::Small}}}}},
        {CategoryDatabase,
         u'D',
         0,
         {{PanelMaintenance,
           u'M',
           {{ID_MAINTENANCE_MAINTAIN_DATABASES},
            {ID_MAINTENANCE_ASSIGNMENTS},
            {ID_MAINTENANCE_REARRANGEDATES},
            {ID_MAINTENANCE_CREATEUNASSIGNEDDATEENTRIES},
            {ID_MAINTENANCE_CHECK_TALK_EXCHANGES}}},
          {PanelSecurity,
           u'S',
           {{ID_OPTIONS_DATABASE_PASSWORD_NEW},
            {ID_OPTIONS_DATABASE_PASSWORD_EDIT},
            {ID_OPTIONS_DATABASE_PASSWORD_REMOVE}}},
          {PanelOperations,
           {},
           {{ID_FILE_PURGEDATABASE},
            {ID_FILE_COMPACTDATABASE},
            {ID_BUTTON_CONVERT_DATABASE,
             Kind::Large,
             {ID_FILE_CONVERT_TO_ACCDB, ID_FILE_CONVERT_TO_MDB},
             drop}}},
          {PanelBackupRestore, {}, {{ID_FILE_BACKUPDATABASE}, {ID_FILE_RESTOREDATABASE}}}}},
        {CategorySettings,
         u'S',
         0,
         {{PanelGeneral,
           u'G',
           {{ID_OPTIONS_PREFERENCES}, {ID_BUTTON_LANGUAGE, Kind::Large, Languages(), drop}}},
          {PanelView, u'V', {{ID_VIEW_STATUS_BAR, Kind::Check}, {ID_VIEW_TALK_REQUEST_LIST, Kind::Check}}},
          {PanelWindow, u'W', {{ID_BUTTON_WINDOWS, Kind::Large, {}, Popup::None, WindowsButton}}}}},
        {CategoryTools, u'T', 0, {{PanelApplications, u'A', {{ID_TOOLS_SIBLING_PRODUCT}}}}},
        {CategoryHelp,
         u'L',
         0,
         {{PanelGeneral,
           u'G',
           {{ID_MENU_HELP, Kind::Large, {ID_HELP_USE_LOCAL_HELP}, Popup::Split},
            {CG_IDS_TIPOFTHEDAYHELP},
            {ID_HELP_GETTINGSTARTED},
            {ID_APP_ABOUT}}},
          {PanelSupport,
           u'S',
           {{ID_HELP_REPORTABUG},
            {ID_HELP_CURRENT_NEWS},
            {ID_HELP_ANYDESK},
            {ID_HELP_NEWSLETTER},
            {ID_HELP_USER_REVIEW}}},
          {PanelSoftwareUpdates,
           u'U',
           {{ID_BUTTON_CHECK_UPDATES,
             Kind::Large,
             {ID_HELP_CHECKFORNEWTALKS, ID_HELP_CHECKFORUPDATES},
             drop}}}}},
        {CategoryContent,
         u'C',
         ID_CONTEXT_SCRIPT_EDITOR,
         {{PanelFontsText,
           {},
           {{ID_BUTTON_SCRIPT_CHANGE_FONT},
            {ID_BUTTON_SCRIPT_INSERT_TEXT},
            {ID_BUTTON_SCRIPT_INSERT_DATE},
            {ID_BUTTON_SCRIPT_INSERT_EOL},
            {ID_BUTTON_SCRIPT_INSERT_IMAGE}}},
          {PanelLoopsFields,
           {},
           {{ID_BUTTON_SCRIPT_DATABASE_LOOP},
            {ID_BUTTON_SCRIPT_INSERT_FIELD},
            {ID_BUTTON_SCRIPT_LOOKUP_FIELD},
            {ID_BUTTON_SCRIPT_MEET_TIME}}},
          {PanelTabsPagination,
           {},
           {{ID_BUTTON_SCRIPT_INSERT_TAB},
            {ID_BUTTON_SCRIPT_BLANK_LINES},
            {ID_BUTTON_SCRIPT_INSERT_SEPARATOR},
            {ID_BUTTON_SCRIPT_LINE_SPACING},
            {ID_BUTTON_SCRIPT_END_OF_PAGE}}},
          {PanelEditor,
           {},
           {{ID_BUTTON_SCRIPT_CLOSE_EDITOR},
            {ID_BUTTON_SCRIPT_PRINT_SCRIPT},
            {ID_BUTTON_SCRIPT_HELP},
            {ID_BUTTON_SCRIPT_TUTORIAL},
            {ID_CHECK_SCRIPT_SCALE_VIEW, Kind::Check}}}}},
        {CategorySystem,
         u'Y',
         ID_CONTEXT_SCRIPT_EDITOR,
         {{PanelVariables, {}, {{ID_BUTTON_SCRIPT_REQUEST_USER}, {ID_BUTTON_SCRIPOT_SET_NEW_VALUE}}},
          {PanelIfLoops, {}, {{ID_BUTTON_SCRIPT_IF_CONDITION}, {ID_BUTTON_SCRIPT_PLAIN_OPTION_LOOP}}},
          {PanelMiscellaneous,
           {},
           {{ID_BUTTON_SCRIPT_INSERT_COMMENT}, {ID_BUTTON_SCRIPT_INCLUDE}, {ID_BUTTON_SCRIPT_SPACER}}}}},
    };
}

// The ribbon's context colours: 1 red, 2 orange, 3 yellow, 4 green, 5 blue, 6 indigo, 7 violet.
QColor ContextColour(int index) {
    // Entry 0 is a grey that also serves as the fallback, so the array must keep eight entries to
    // match the test below.
    static const QRgb colours[] = {0x808080, 0xC0504D, 0xF79646, 0xD4B300,
                                   0x9BBB59, 0x3D6EB5, 0x4B4BA8, 0x8064A2};
    // Index 5, the script editor's, gives 0x3D6EB5, while -1 or 8 gives the grey. QColor ignores
    // the alpha part of a QRgb, so the colours are opaque although none is written in the table.
    return QColor(colours[index >= 0 && index < 8 ? index : 0]);
}

// Gives an empty text when there is no application object.
QString ribbonText(int id) {
    const CLumevoApp* app = AfxGetApp();
    return app ? app->LoadString(id) : QString();
}

// A text of its own is used as loaded. The command's text loses its ampersands, so "Save &As"
// becomes "Save As"; this happens on a copy, and menus that share the action keep their mnemonics.
QString LabelOf(const QAction* action, int labelId) {
    return labelId ? ribbonText(labelId) : QString(action->text()).remove(u'&');
}

// An id unknown to the command table yields a null character instead of an error.
QChar KeyTipOf(int id) {
    const CCommandInfo* command = CCommandTable::Find(id);
    return command ? command->keyTip : QChar();
}

// The menu belongs to owner, here the button that opens it, and is deleted with it. The actions
// stay outside that ownership and are shared with the other places that show them.
QMenu* MenuOf(QWidget* owner, const CCommandActions& actions, int id, const QList<int>& items) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("menu_%1").arg(id));
    for (const int item : items)
        menu->addAction(actions.Action(item));
    return menu;
}

void BuildApplicationMenu(CRibbonBar& bar, const CCommandActions& actions) {
    bar.SetApplicationButton(ribbonText(CategoryFile), u'F');
    CRibbonApplicationMenu* menu = bar.ApplicationMenu();
    // One id supplies the action, its label and its key tip, so these entries cannot drift apart
    // from the command table.
    const auto add = [&](int id, int labelId = 0) {
        QAction* action = actions.Action(id);
        menu->AddCommand(action, LabelOf(action, labelId), KeyTipOf(id));
    };
    add(ID_FILE_NEW);
    add(ID_FILE_OPEN);
    add(ID_FILE_CLOSE);
    add(ID_FILE_EXPORT);
    add(ID_FILE_SAVE);
    add(ID_FILE_SAVE_AS);
    menu->AddSeparator();
    // The sub-menu entries get fixed key tips here, T for transfer and P for print, instead of the
    // table's.
    QAction* transfer = actions.Action(ID_FILE_TRANSFER);
    menu->AddSubMenu(transfer, LabelOf(transfer, 0), u'T', ribbonText(TransferLabel),
                     {actions.Action(ID_FILE_TRANSFER_TO_PC), actions.Action(ID_FILE_TRANSFER_FROM_PC)});
    menu->AddSeparator();
    QAction* print = actions.Action(ID_FILE_PRINT);
    // The returned button is kept because its menu is set again below, with the same menu but a
    // split pop-up.
    CRibbonButton* printButton =
        menu->AddSubMenu(print, ribbonText(PrintButton), u'P', ribbonText(PrintLabel),
                         {actions.Action(ID_FILE_PRINT_DIRECT), actions.Action(ID_FILE_PRINT_PREVIEW),
                          actions.Action(ID_FILE_PRINT_SETUP)});
    // Print runs itself and offers its variants beside it.
    printButton->SetMenu(printButton->menu(), Popup::Split);
    menu->AddSeparator();
    add(ID_FILE_SENDTOMICROSOFTOUTLOOK);
    QAction* exit = actions.Action(ID_APP_EXIT);
    menu->AddBottomButton(exit, LabelOf(exit, 0), u'X');
    menu->SetRecentLabel(ribbonText(RecentDocuments));
}
} // namespace

// Each id used here or in Layout needs an action, because LabelOf reads the action's text without
// a null test. Nothing is cleared beforehand, so the bar should arrive empty.
void CFrameRibbon::Build(CRibbonBar& bar, const CCommandActions& actions) {
    BuildApplicationMenu(bar, actions);

    // These are the same action objects as in the menus and panels, so enabling or disabling a
    // command affects its quick access button too.
    for (const int id : {ID_FILE_NEW, ID_FILE_SAVE, ID_FILE_PRINT, ID_MAINTENANCE_MAINTAIN_DATABASES,
                         ID_BUTTON_STARTUP_MANAGE_REPORTS}) {
        QAction* action = actions.Action(id);
        bar.AddQuickAccess(action, LabelOf(action, 0));
    }

    QAction* styles = actions.Action(ID_MENU_GUI);
    // The button has to exist before its menu is built, because it becomes the menu's owner.
    CRibbonButton* stylesButton = bar.AddTabRowButton(styles, LabelOf(styles, 0), KeyTipOf(ID_MENU_GUI));
    stylesButton->SetMenu(
        MenuOf(stylesButton, actions, ID_MENU_GUI, Range(ID_MENU_GUI_FIRST, ID_MENU_GUI_LAST)),
        Popup::DropDown);
    QAction* about = actions.Action(ID_APP_ABOUT);
    bar.AddTabRowButton(about, ribbonText(AboutButton), u'A');

    // The context is described before the loop adds the two categories that refer to it.
    bar.SetContext(ID_CONTEXT_SCRIPT_EDITOR, ribbonText(CaptionOf(ID_CONTEXT_SCRIPT_EDITOR)),
                   ContextColour(kScriptEditorContextColour));
    // The temporary list lives until the loop ends, so the references to categories, panels and
    // elements stay valid throughout.
    for (const Category& category : Layout()) {
        CRibbonCategory* page =
            bar.AddCategory(ribbonText(category.nameId), category.keyTip, category.contextId);
        for (const Panel& panel : category.panels) {
            CRibbonPanel* box = page->AddPanel(ribbonText(panel.nameId), panel.keyTip);
            for (const Element& element : panel.elements) {
                QAction* action = actions.Action(element.id);
                const QString label = LabelOf(action, element.labelId);
                const QChar keyTip = KeyTipOf(element.id);
                // A check box entry ends here; items or a pop-up given for it in the table would
                // have no effect.
                if (element.kind == Kind::Check) {
                    box->AddCheckBox(action, label, keyTip);
                    continue;
                }
                CRibbonButton* button = element.kind == Kind::Large
                                            ? box->AddLargeButton(action, label, keyTip)
                                            : box->AddSmallButton(action, label, keyTip);
                // The pop-up mode counts only together with commands. The help button gets a split
                // menu with one command, while ID_BUTTON_WINDOWS, with an empty list, stays a
                // plain button.
                if (!element.items.isEmpty())
                    button->SetMenu(MenuOf(button, actions, element.id, element.items), element.popup);
            }
        }
    }
}
