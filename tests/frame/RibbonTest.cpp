/*
 * Checks the ribbon from its structure to its pixels. Text descriptions of categories, panels and
 * menus are compared with the expected layout. Other tests switch tabs, show the script editor's
 * context and send key events to walk the key tips from the tabs to a command. The layout tests
 * show the frame at 800 pixels, visit the categories one after another and measure the real
 * widgets. Posted events have to be processed after a tab change, because pictures and positions
 * are settled only then.
 */
#include "FrameFixture.h"

#include "CommandActions.h"
#include "CommandIds.h"
#include "RibbonApplicationMenu.h"
#include "RibbonBar.h"
#include "RibbonKeyTips.h"
#include "RibbonPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <functional>

using namespace Cmd;

namespace {
// A category as "NAME(key): Panel(key)[id key, ...] | ..."
QString Describe(const CRibbonCategory& category) {
    // For example, a panel with a key tip reads "Maintenance(M)[32771 M, 32780 A]" and one without
    // reads "Clipboard[57637, 57635]".
    QStringList panels;
    for (const CRibbonPanel* panel : category.Panels()) {
        QStringList elements;
        for (IRibbonKeyTip* element : panel->Elements()) {
            const QWidget* widget = element->Widget();
            // The action comes from whichever of the two widget types matches. An element of
            // another type would leave it null, so a new kind of element needs a line of its own
            // here.
            const QAction* action = nullptr;
            if (auto* button = qobject_cast<const CRibbonButton*>(widget)) action = button->Action();
            if (auto* box = qobject_cast<const CRibbonCheckBox*>(widget)) action = box->Action();
            QString text = QString::number(action->data().toInt());
            // A null character means the element has no key tip, and then only its id is written.
            if (!element->KeyTip().isNull()) text += u' ' + element->KeyTip();
            elements << text;
        }
        QString name = panel->Name();
        if (!panel->KeyTip().isNull()) name += QStringLiteral("(%1)").arg(panel->KeyTip());
        panels << name + u'[' + elements.join(QStringLiteral(", ")) + u']';
    }
    return QStringLiteral("%1(%2): %3")
        .arg(category.Name(), category.KeyTip(), panels.join(QStringLiteral(" | ")));
}

void PressKey(QWidget& window, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
    // The events go straight to the window, whatever has the focus, and are handled before the
    // call returns. Press and release are both sent because a lone Alt is a complete key stroke
    // only with its release.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &release);
}
} // namespace

using RibbonTest = FrameTest;

TEST_F(RibbonTest, CategoriesPanelsAndKeyTipsAsLaidOut) {
    makeFrame();
    QStringList categories;
    // Categories() also lists those that are hidden without their context, so CONTENT and SYSTEM
    // are part of the expectation.
    for (const CRibbonCategory* category : frame().Ribbon()->Categories())
        categories << Describe(*category);
    EXPECT_EQ(
        categories,
        (QStringList{
            "HOME(H): Database Operations[33112 C, 33148 T] | Report Operations[33147 R, 33113 M] | Other "
            "Operations[33114 J, 33115 L] | Clipboard[57637, 57635, 57634]",
            "DATABASE(D): Maintenance(M)[32771 M, 32780 A, 32785 R, 203 C, 33023 K] | Security(S)[12565 P, "
            "12566 E, 12567 X] | Operations[199 U, 32783 O, 33124 V] | Backup & Restore[32778 B, 32779 T]",
            "SETTINGS(S): General(G)[32782 P, 38218 L] | View(V)[59393 S, 33035 T] | Window(W)[33121 W]",
            "TOOLS(T): Applications(A)[198 M]",
            "HELP(L): General(G)[32773 H, 184 T, 32790 G, 57664 A] | Support(S)[33053 S, 33037 F, 35061 K, "
            "33182 N, 33186 W] | Software Updates(U)[38246 C]",
            "CONTENT(C): Fonts & Text[33150, 33151, 33158, 33159, 33160] | Loops & Fields[33152, 33153, "
            "33161, 33162] | Tabs & Pagination[33154, 33163, 33143, 33164, 33165] | Editor[33170, 33171, "
            "33172, 33173, 33175]",
            "SYSTEM(Y): Variables[33155, 33166] | If & Loops[33156, 33167] | Miscellaneous[33157, 33168, "
            "33169]",
        }));
}

TEST_F(RibbonTest, ButtonPicturesAreDrawnWhenTheirPageFirstShows) {
    makeFrame();
    frame().show();
    // Lets the frame be laid out and painted, which is when the pictures of the visible page are
    // made.
    QApplication::processEvents();
    CRibbonBar& ribbon = *frame().Ribbon();
    // A drawn picture holds its two resolutions; the stand-in before it none.
    const auto drawn = [](const CRibbonCategory* category) {
        // Holds one entry per button, true if its picture is drawn. Check boxes are skipped. The
        // icon is never null, even before drawing, so the number of sizes is what tells the two
        // states apart.
        QList<bool> pictures;
        for (const CRibbonPanel* panel : category->Panels())
            for (IRibbonKeyTip* element : panel->Elements())
                if (auto* button = qobject_cast<const CRibbonButton*>(element->Widget())) {
                    EXPECT_FALSE(button->icon().isNull());
                    pictures << (button->icon().availableSizes().size() == 2);
                }
        return pictures;
    };
    CRibbonCategory* home = ribbon.Category(QStringLiteral("HOME"));
    CRibbonCategory* database = ribbon.Category(QStringLiteral("DATABASE"));
    ASSERT_TRUE(home && database);
    ASSERT_EQ(ribbon.ActiveCategory(), home);
    // No false in the list means that each button of the page is drawn. No true, as for DATABASE
    // on the next line, means that none is yet.
    EXPECT_FALSE(drawn(home).contains(false));
    EXPECT_FALSE(drawn(database).contains(true));
    ribbon.SetActiveCategory(database);
    QApplication::processEvents();
    EXPECT_FALSE(drawn(database).contains(false));
    frame().hide();
}

TEST_F(RibbonTest, DropDownsHoldTheirItems) {
    makeFrame();
    // Each case gives a button, the ids in its menu in order, and how the menu opens. With
    // InstantPopup a click opens the menu, while with MenuButtonPopup the button has an action of
    // its own and only its arrow opens the menu.
    const struct {
        int id;
        QList<int> items;
        QToolButton::ToolButtonPopupMode mode;
    } cases[] = {
        {ID_BUTTON_CONVERT_DATABASE,
         {ID_FILE_CONVERT_TO_ACCDB, ID_FILE_CONVERT_TO_MDB},
         QToolButton::InstantPopup},
        {ID_BUTTON_CHECK_UPDATES,
         {ID_HELP_CHECKFORNEWTALKS, ID_HELP_CHECKFORUPDATES},
         QToolButton::InstantPopup},
        {ID_MENU_HELP, {ID_HELP_USE_LOCAL_HELP}, QToolButton::MenuButtonPopup},
        {ID_MENU_GUI,
         {33093, 33094, 33095, 33096, 33097, 33098, 33099, 33100, 33101, 33102, 33103},
         QToolButton::InstantPopup},
        {ID_BUTTON_LANGUAGE,
         {32794, 32795, 33000, 33001, 33018, 33017, 33022, 33026, 33029, 33032, 33039, 12580, 33042, 38201,
          38207},
         QToolButton::InstantPopup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Buttons on panels are named "ribbon_" and the id, those beside the tabs "tabRow_" and
        // the id. The second name is tried when the first finds nothing.
        auto* button = frame().Ribbon()->findChild<CRibbonButton*>(QStringLiteral("ribbon_%1").arg(c.id));
        if (!button)
            button = frame().Ribbon()->findChild<CRibbonButton*>(QStringLiteral("tabRow_%1").arg(c.id));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->menu(), nullptr);
        QList<int> items;
        for (const QAction* action : button->menu()->actions())
            items << action->data().toInt();
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(button->popupMode(), c.mode);
    }
}

TEST_F(RibbonTest, QuickAccessTabRowAndApplicationMenu) {
    makeFrame();
    QList<int> quick;
    // The order counts here, as the buttons are compared as a list.
    for (const CRibbonButton* button : frame().Ribbon()->QuickAccessButtons())
        quick << button->Action()->data().toInt();
    EXPECT_EQ(quick, (QList<int>{ID_FILE_NEW, ID_FILE_SAVE, ID_FILE_PRINT, ID_MAINTENANCE_MAINTAIN_DATABASES,
                                 ID_BUTTON_STARTUP_MANAGE_REPORTS}));
    auto* about = frame().Ribbon()->findChild<CRibbonButton*>(QStringLiteral("tabRow_%1").arg(ID_APP_ABOUT));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("About"));
    EXPECT_EQ(about->KeyTip(), u'A');
    EXPECT_EQ(frame().Ribbon()->ApplicationButton()->text(), QStringLiteral("File"));

    QStringList menu;
    for (IRibbonKeyTip* element : frame().Ribbon()->ApplicationMenu()->Elements()) {
        // Each element of this menu has to be a button, as the cast result is used directly.
        auto* button = qobject_cast<CRibbonButton*>(element->Widget());
        menu << QStringLiteral("%1 %2").arg(button->text()).arg(element->KeyTip());
    }
    EXPECT_EQ(menu, (QStringList{"New N", "Open... O", "Close C", "Export E", "Save S", "Save As... A",
                                 "Transfer T", "Print P", "Send to Microsoft Outlook M", "Exit X"}));
    // The search starts at the application menu, so a print button elsewhere on the ribbon is not
    // found by mistake.
    auto* print = frame().Ribbon()->ApplicationMenu()->findChild<CRibbonButton*>(
        QStringLiteral("ribbon_%1").arg(ID_FILE_PRINT));
    ASSERT_NE(print, nullptr);
    ASSERT_NE(print->menu(), nullptr);
    EXPECT_EQ(print->menu()->actions().first()->text(), QStringLiteral("Preview and print the document"));
    EXPECT_EQ(frame().Ribbon()->ApplicationMenu()->findChild<QLabel*>(QStringLiteral("recentLabel"))->text(),
              QStringLiteral("Recent Documents"));
}

TEST_F(RibbonTest, RecentDocumentsFollowTheList) {
    // The file added last is expected first: newer.zvd gets number 1 and older.zvd number 2. Both
    // are added before the frame is made.
    app().GetRecentFileList().Add(QStringLiteral("/reports/older.zvd"));
    app().GetRecentFileList().Add(QStringLiteral("/reports/newer.zvd"));
    makeFrame();
    QStringList shown;
    // The recent files are the tool buttons with a default action. The menu's other buttons have
    // none, and this is how they are left out.
    for (const QToolButton* button : frame().Ribbon()->ApplicationMenu()->findChildren<QToolButton*>())
        if (button->defaultAction()) shown << button->defaultAction()->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&1 newer.zvd"), QStringLiteral("&2 older.zvd")}));
    // Without the report documents they cannot open.
    EXPECT_FALSE(frame().Actions().Action(ID_FILE_NEW)->isEnabled());
    for (const QToolButton* button : frame().Ribbon()->ApplicationMenu()->findChildren<QToolButton*>())
        if (button->defaultAction()) {
            EXPECT_FALSE(button->defaultAction()->isEnabled());
        }
}

TEST_F(RibbonTest, ContextCategoriesShowOnlyWithTheirContext) {
    makeFrame();
    CRibbonBar& ribbon = *frame().Ribbon();
    CRibbonCategory* content = ribbon.Category(QStringLiteral("CONTENT"));
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(ribbon.IsCategoryVisible(content));
    ribbon.SetActiveCategory(content); // a hidden category cannot become the active one
    EXPECT_EQ(ribbon.ActiveCategory()->Name(), QStringLiteral("HOME"));
    // Showing the context makes its tabs available but does not switch to one, so the test
    // activates CONTENT itself.
    ribbon.ShowContext(ID_CONTEXT_SCRIPT_EDITOR, true);
    ribbon.SetActiveCategory(content);
    EXPECT_EQ(ribbon.ActiveCategory(), content);
    // The caption over the context's tabs is a label inside a widget named after the context's id.
    EXPECT_EQ(ribbon.findChild<QWidget*>(QStringLiteral("context_%1").arg(ID_CONTEXT_SCRIPT_EDITOR))
                  ->findChild<QLabel*>()
                  ->text(),
              QStringLiteral("CUSTOM SCRIPT EDITOR"));
    // The active tab disappears with its context, and the ribbon has to fall back to HOME.
    ribbon.ShowContext(ID_CONTEXT_SCRIPT_EDITOR, false);
    EXPECT_EQ(ribbon.ActiveCategory()->Name(), QStringLiteral("HOME"));
}

TEST_F(RibbonTest, KeyTipsLeadFromTheTabsToACommand) {
    // The frame is shown first, since key tips are placed over visible widgets.
    makeFrame().show();
    CRibbonKeyTips& tips = frame().Ribbon()->KeyTips();
    // Alt alone shows the first level.
    PressKey(frame(), Qt::Key_Alt, {}, Qt::AltModifier);
    ASSERT_EQ(tips.CurrentLevel(), CRibbonKeyTips::Level::Top);
    QStringList shown;
    // Key tips are labels with the object name "keyTip" somewhere under the frame. The other tests
    // find them in the same way.
    for (const QLabel* label : frame().findChildren<QLabel*>(QStringLiteral("keyTip")))
        shown << label->text();
    // H, D, S, T and L are the letters of the tabs that need no context, and A is the About button
    // beside them.
    for (const char* key : {"F", "1", "5", "H", "D", "S", "T", "L", "A"})
        EXPECT_TRUE(shown.contains(QLatin1String(key))) << key;

    PressKey(frame(), Qt::Key_D, QStringLiteral("d")); // DATABASE
    EXPECT_EQ(frame().Ribbon()->ActiveCategory()->Name(), QStringLiteral("DATABASE"));
    EXPECT_EQ(tips.CurrentLevel(), CRibbonKeyTips::Level::Category);
    // Escape goes back one level and does not end the key tips, so another tab can be chosen
    // straight away.
    PressKey(frame(), Qt::Key_Escape);
    EXPECT_EQ(tips.CurrentLevel(), CRibbonKeyTips::Level::Top);
    PressKey(frame(), Qt::Key_L, QStringLiteral("l")); // HELP
    // The General panel has the letter G too, but on this level the letters stand for the
    // elements, so G runs the command with id 32790.
    PressKey(frame(), Qt::Key_G, QStringLiteral("g")); // Getting Started
    EXPECT_EQ(tips.CurrentLevel(), CRibbonKeyTips::Level::Off);
    // Running a command ends key tip mode, and no label may be left on the frame.
    EXPECT_TRUE(frame().findChildren<QLabel*>(QStringLiteral("keyTip")).isEmpty());
    // Stops the test if nothing was launched, because the next line reads the first entry.
    ASSERT_EQ(launcher().launches().size(), 1);
    EXPECT_TRUE(launcher().launches()[0].target.endsWith(QStringLiteral("zvq-quick-start.html")));
}

namespace {
// Where the key tips of one level come from: the top row, the application menu or a tab.
struct KeyTipLevel {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters
    // and digits.
    const char* name;
    // A function and not a list, because the parameters are built before any frame exists and the
    // ribbon is known only inside the test.
    std::function<QList<IRibbonKeyTip*>(CRibbonBar&)> elements;
};

QList<IRibbonKeyTip*> CategoryElements(CRibbonBar& ribbon, const char* name) {
    CRibbonCategory* category = ribbon.Category(QLatin1String(name));
    // An unknown name gives an empty list, which the test reports as a failure instead of reading
    // through a null pointer.
    return category ? category->Elements() : QList<IRibbonKeyTip*>();
}

QString TextOf(QWidget* widget) {
    // Used in failure messages. Widgets that are not buttons, labels included, are named by their
    // object name.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    return widget->objectName();
}

// Every element's widget as seen on screen: the ribbon's buttons, check boxes, tabs and captions.
QList<QWidget*> LabelledWidgets(QWidget& root) {
    QList<QWidget*> widgets;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        // A widget on a hidden page counts as not visible, so only the active tab's widgets are
        // collected.
        if (!widget->isVisible()) continue;
        // Key tips are labels as well, but they lie on top of the ribbon and are not part of its
        // layout.
        if (qobject_cast<QAbstractButton*>(widget) ||
            (qobject_cast<QLabel*>(widget) && widget->objectName() != QStringLiteral("keyTip")))
            widgets << widget;
    }
    return widgets;
}

void ShowWholeRibbon(CMainFrame& window, int width) {
    window.resize(width, 600);
    window.show();
    // With the context shown, CONTENT and SYSTEM join the other tabs. That makes the tab row as
    // full as these tests need it and lets each category be activated.
    window.Ribbon()->ShowContext(ID_CONTEXT_SCRIPT_EDITOR, true);
}
} // namespace

// The fixture has to be a class of its own, since a parameterized test needs both the frame set-up
// and the parameter.
class KeyTipLevelTest : public FrameTest, public testing::WithParamInterface<KeyTipLevel> {};

TEST_P(KeyTipLevelTest, KeyTipsAreUniqueOnTheirLevel) {
    makeFrame();
    CRibbonBar& ribbon = *frame().Ribbon();
    // The context is shown for all levels, so that the top row is checked with the extra tabs as
    // well.
    ribbon.ShowContext(ID_CONTEXT_SCRIPT_EDITOR, true);
    const QList<IRibbonKeyTip*> elements = GetParam().elements(ribbon);
    ASSERT_FALSE(elements.isEmpty());
    // Groups the elements by letter, with upper and lower case as one key. In DATABASE the letters
    // M, A, R, C, K, P, E, X, U, O, V, B and T each have one owner. Two owners of one letter would
    // fail, and the message names both.
    QMap<QChar, QStringList> owners;
    for (IRibbonKeyTip* element : elements)
        if (!element->KeyTip().isNull()) owners[element->KeyTip().toUpper()] << TextOf(element->Widget());
    for (auto it = owners.constBegin(); it != owners.constEnd(); ++it)
        EXPECT_EQ(it.value().size(), 1)
            << QString(it.key()).toStdString() << ": " << it.value().join(QStringLiteral(", ")).toStdString();
}

// The last lambda names each test after its level, which gives names such as
// "Levels/KeyTipLevelTest.KeyTipsAreUniqueOnTheirLevel/TopRow". A new tab needs an entry here to
// be checked.
INSTANTIATE_TEST_SUITE_P(
    Levels, KeyTipLevelTest,
    testing::Values(
        KeyTipLevel{"TopRow", [](CRibbonBar& ribbon) { return ribbon.TopRowElements(); }},
        KeyTipLevel{"ApplicationMenu",
                    [](CRibbonBar& ribbon) { return ribbon.ApplicationMenu()->Elements(); }},
        KeyTipLevel{"Home", [](CRibbonBar& ribbon) { return CategoryElements(ribbon, "HOME"); }},
        KeyTipLevel{"Database", [](CRibbonBar& ribbon) { return CategoryElements(ribbon, "DATABASE"); }},
        KeyTipLevel{"Settings", [](CRibbonBar& ribbon) { return CategoryElements(ribbon, "SETTINGS"); }},
        KeyTipLevel{"Tools", [](CRibbonBar& ribbon) { return CategoryElements(ribbon, "TOOLS"); }},
        KeyTipLevel{"Help", [](CRibbonBar& ribbon) { return CategoryElements(ribbon, "HELP"); }},
        KeyTipLevel{"Content", [](CRibbonBar& ribbon) { return CategoryElements(ribbon, "CONTENT"); }},
        KeyTipLevel{"System", [](CRibbonBar& ribbon) { return CategoryElements(ribbon, "SYSTEM"); }}),
    [](const testing::TestParamInfo<KeyTipLevel>& each) { return std::string(each.param.name); });

TEST_F(RibbonTest, NoLabelIsCutAt800Pixels) {
    CMainFrame& window = makeFrame();
    ShowWholeRibbon(window, 800);
    processPosted();
    // A minimum size could keep the window wider than asked, and then the measurements below would
    // not be about 800 pixels.
    ASSERT_EQ(window.width(), 800);
    CRibbonBar& ribbon = *window.Ribbon();
    for (CRibbonCategory* category : ribbon.Categories()) {
        SCOPED_TRACE(category->Name().toStdString());
        ribbon.SetActiveCategory(category);
        processPosted();
        // A hidden category would leave the previous tab active, and the same widgets would be
        // measured twice.
        ASSERT_EQ(ribbon.ActiveCategory(), category);
        for (QWidget* widget : LabelledWidgets(ribbon)) {
            // Menus that open as windows of their own are children of the ribbon too. They are not
            // bound by the frame's width, and mapTo() needs a widget inside this window.
            if (widget->window() != &window) continue;
            // The size hint is the width the widget asks for to show its content. Anything
            // narrower would cut its text.
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << TextOf(widget).toStdString();
            // This is the right edge in window coordinates. A widget at 750 that is 50 wide ends
            // at 800 and passes, one that is 51 wide does not.
            EXPECT_LE(widget->mapTo(&window, QPoint(widget->width(), 0)).x(), window.width())
                << TextOf(widget).toStdString();
        }
    }
}

TEST_F(RibbonTest, KeyTipsStayClearOfCaptionsAndInsideTheirWindow) {
    CMainFrame& window = makeFrame();
    ShowWholeRibbon(window, 800);
    processPosted();
    CRibbonBar& ribbon = *window.Ribbon();
    // Looks at the key tips under one owner, with all rectangles in that owner's coordinates. Each
    // tip must lie wholly inside the owner and may touch neither a caption nor another tip.
    const auto check = [](QWidget& owner, const QList<QLabel*>& captions) {
        const QList<QLabel*> tips = owner.findChildren<QLabel*>(QStringLiteral("keyTip"));
        for (const QLabel* tip : tips) {
            const QRect at(tip->mapTo(&owner, QPoint(0, 0)), tip->size());
            EXPECT_TRUE(owner.rect().contains(at)) << tip->text().toStdString();
            for (const QLabel* caption : captions) {
                const QRect captionAt(caption->mapTo(&owner, QPoint(0, 0)), caption->size());
                EXPECT_FALSE(at.intersects(captionAt))
                    << tip->text().toStdString() << " on " << caption->text().toStdString();
            }
            for (const QLabel* other : tips) {
                // A tip would of course overlap itself.
                if (other == tip) continue;
                EXPECT_FALSE(at.intersects(QRect(other->mapTo(&owner, QPoint(0, 0)), other->size())))
                    << tip->text().toStdString() << " on " << other->text().toStdString();
            }
        }
    };
    for (CRibbonCategory* category : ribbon.Categories()) {
        SCOPED_TRACE(category->Name().toStdString());
        ribbon.SetActiveCategory(category);
        processPosted();
        // Start() begins at the top level, and the category's own letter then leads to its
        // elements. This way the labels are placed as they are for a user.
        ribbon.KeyTips().Start();
        // The codes of Qt's letter keys equal those of the capital letters, so the key tip 'H' can
        // be used directly as Qt::Key_H.
        PressKey(window, category->KeyTip().unicode(), QString(category->KeyTip()));
        ASSERT_EQ(ribbon.KeyTips().CurrentLevel(), CRibbonKeyTips::Level::Category);
        QList<QLabel*> captions;
        for (const CRibbonPanel* panel : category->Panels())
            captions << panel->findChild<QLabel*>(QStringLiteral("panelCaption"));
        const QList<IRibbonKeyTip*> elements = category->Elements();
        // There must be one label for each element with a key tip, and none left over from the top
        // level. HOME has nine elements, but the three on Clipboard have no letter, so six labels
        // are expected.
        EXPECT_EQ(window.findChildren<QLabel*>(QStringLiteral("keyTip")).size(),
                  std::count_if(elements.begin(), elements.end(),
                                [](IRibbonKeyTip* element) { return !element->KeyTip().isNull(); }));
        check(window, captions);
        // Removes the labels before the next tab, so that they are not counted or measured there.
        ribbon.KeyTips().Stop();
    }

    ribbon.PopupApplicationMenu(true);
    processPosted();
    // The menu is the owner this time: its key tips are looked for under it and have to fit inside
    // it. It is checked without captions.
    check(*ribbon.ApplicationMenu(), {});
    ribbon.ApplicationMenu()->hide();
}
