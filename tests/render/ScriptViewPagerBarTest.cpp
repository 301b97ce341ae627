/*
 * Drives the pager bar of a script view through its buttons, page panel, keys and go-to dialog,
 * and checks that all of them agree with the core's current page. The fixture fills the core's
 * command list by hand, without running a script, and then asks the view to lay out its pages. The
 * core counts pages from 0, while the status text, the panel and the dialog count from 1, so the
 * expected numbers differ by one.
 */
#include "ScriptViewPagerBar.h"
#include "GetNumberDlg.h"
#include "GridDisplayPanel.h"
#include "PageSelectPanel.h"
#include "ScriptParseViewWindow.h"
#include "ScriptRenderView.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ScriptViewPagerBarTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        for (const char* entry : {"PrintHeader", "PrintFooter"})
            app().SetNumberSetting(QStringLiteral("Preferences"), QString::fromLatin1(entry), 0);
        m_view = std::make_unique<CScriptParseView>();
        m_view->SetEditorMode(false);
        m_view->resize(900, 700);
    }
    void TearDown() override {
        // The view goes while the application set up by the base fixture still exists.
        m_view.reset();
        AppTest::TearDown();
    }
    CScriptRenderCore& core() { return m_view->GetRenderView()->Core(); }
    CScriptViewPagerBar& bar() { return *m_view->GetPagerBar(); }
    // A report of that many pages, each one line ended by a page break.
    void Pages(int count) {
        QList<CScriptCommand*>& list = core().ExecutedList();
        // The list holds bare pointers, so the commands are deleted first and the dangling
        // pointers cleared after.
        qDeleteAll(list);
        list.clear();
        for (int i = 1; i <= count; ++i) {
            list.append(new CScriptCommand);
            list.back()->SetText(QStringLiteral("Page %1").arg(i), QString(), 0);
            list.append(new CScriptCommand);
            list.back()->SetEndOfLine();
            // Breaks stand only between pages: three pages take three texts, three line ends and
            // two breaks, eight commands in all.
            if (i < count) {
                list.append(new CScriptCommand);
                list.back()->SetEndPage();
            }
        }
        // The list was changed behind the view's back, so the page count and the bar are brought
        // up to date here.
        m_view->RecalcPageLayout();
    }
    // Whether a click on the panel's page display opens its list of all pages.
    bool PanelListOpens() {
        CPageSelectPanel* panel = bar().Panel();
        const QPoint centre = panel->ButtonRect(CPageSelectPanel::Display).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, panel->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &press);
        // A release reports the buttons still held afterwards, hence NoButton here and LeftButton
        // in the press.
        QMouseEvent release(QEvent::MouseButtonRelease, centre, panel->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &release);
        const bool open = panel->PageList().isVisible();
        // Closed again after its state is read, so that the next call does not find a list left
        // open by this one.
        panel->PageList().hide();
        return open;
    }

    std::unique_ptr<CScriptParseView> m_view;
};

} // namespace

TEST_F(ScriptViewPagerBarTest, OnePageDisablesEveryWayToAnotherPage) {
    Pages(1);
    for (const int id : {1040, 1041, 1042, 1043}) {
        ASSERT_NE(bar().Button(id), nullptr);
        EXPECT_FALSE(bar().Button(id)->isEnabled()) << id;
        // The view is not shown in this test, so isVisible() would be false for every child
        // widget. isHidden() tells whether the bar itself hid the button.
        EXPECT_TRUE(bar().Button(id)->isHidden()) << id;
    }
    EXPECT_FALSE(bar().GoToButton()->isEnabled());
    EXPECT_TRUE(bar().Combo()->isHidden());
    EXPECT_EQ(bar().GetStatusText(), QStringLiteral("Displaying: Page 1 of 1"));
}

TEST_F(ScriptViewPagerBarTest, ThePanelListOpensFromSixPages) {
    m_view->show();
    // Five and six pages are the two sides of the limit: the list stays shut at five.
    Pages(5);
    EXPECT_EQ(bar().Panel()->m_nPageCount, 5);
    EXPECT_FALSE(PanelListOpens());
    Pages(6);
    EXPECT_TRUE(bar().GoToButton()->isEnabled());
    EXPECT_TRUE(PanelListOpens());
}

TEST_F(ScriptViewPagerBarTest, PageDownShowsTheNextPageAndPageUpThePreviousOne) {
    Pages(3);
    const auto press = [this](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(m_view->GetRenderView(), &event);
        // sendEvent() has already delivered the key; this lets work queued by it finish before the
        // checks.
        QCoreApplication::processEvents();
    };
    press(Qt::Key_PageDown);
    EXPECT_EQ(core().CurrentPage, 1);
    EXPECT_EQ(bar().GetStatusText(), QStringLiteral("Displaying: Page 2 of 3"));
    press(Qt::Key_PageDown);
    // One press more than there are pages: the index goes from 1 to 2 and stays there.
    press(Qt::Key_PageDown);
    EXPECT_EQ(core().CurrentPage, 2);
    press(Qt::Key_PageUp);
    EXPECT_EQ(core().CurrentPage, 1);
    EXPECT_TRUE(bar().Button(1040)->isEnabled());
    EXPECT_TRUE(bar().Button(1041)->isEnabled());
}

TEST_F(ScriptViewPagerBarTest, GoingToAPagePastTheLastIsRefused) {
    Pages(3);
    const auto answer = [](const QString& number, bool* stayedOpen) {
        // Must be queued before OnGoToPage(), which blocks in the dialog's own event loop; the
        // timer fires inside that loop. If no dialog is found, the flag keeps its old value, which
        // is the opposite of what each caller expects, so the check fails.
        QTimer::singleShot(0, [number, stayedOpen] {
            auto* dialog = qobject_cast<CGetNumberDlg*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->findChild<QLineEdit*>(QStringLiteral("number"))->setText(number);
            dialog->accept();
            *stayedOpen = dialog->isVisible();
            // A refused number leaves the dialog open, and without this OnGoToPage() would not
            // return.
            if (dialog->isVisible()) dialog->reject();
        });
    };
    bool stayedOpen = false;
    answer(QStringLiteral("4"), &stayedOpen);
    bar().OnGoToPage();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(core().CurrentPage, 0);
    answer(QStringLiteral("3"), &stayedOpen);
    bar().OnGoToPage();
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(core().CurrentPage, 2);
    EXPECT_EQ(bar().GetShownPage(), 3);
}

TEST_F(ScriptViewPagerBarTest, FewerPagesAfterANewPaginationShowTheLastAndListTheNewCount) {
    Pages(5);
    bar().OnLast();
    EXPECT_EQ(core().CurrentPage, 4);
    // Index 4 no longer exists among three pages, so the view falls back to index 2, shown as page
    // 3.
    Pages(3);
    EXPECT_EQ(core().CurrentPage, 2);
    EXPECT_EQ(bar().Combo()->count(), 3);
    EXPECT_EQ(bar().Combo()->itemText(2), QStringLiteral("3 / 3"));
    EXPECT_EQ(bar().Panel()->m_nPageCount, 3);
    EXPECT_EQ(bar().Panel()->m_nCurrentPage, 3);
    EXPECT_EQ(bar().GetStatusText(), QStringLiteral("Displaying: Page 3 of 3"));
    bar().OnFirst();
    EXPECT_EQ(core().CurrentPage, 0);
    EXPECT_FALSE(bar().Button(1042)->isEnabled());
}
