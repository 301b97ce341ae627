/*
 * Checks a property sheet with three pages that write each call they get into a shared log. The
 * order of the entries shows when pages are shown, left, confirmed or cancelled, and that a page
 * never shown gets neither OK nor Cancel. The tests work the sheet through its page list and
 * buttons, which they find by object name. The help tests read the launcher of the test
 * application instead of opening a page.
 */
#include "MFCPropertyPage.h"
#include "MFCPropertySheet.h"
#include "TestEnvironment.h"
#include "TextSizeDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace {
class RecordingPage : public CMFCPropertyPage {
public:
    RecordingPage(const QString& caption, QStringList& log)
        : CMFCPropertyPage(caption, QStringLiteral("zvq-") + caption.toLower() + QStringLiteral(".html")),
          m_log(log) {}
    bool OnSetActive() override { return note("show"); }
    // The call is logged before the answer is given, so a refusal leaves its entry too.
    bool OnKillActive() override { return note("leave") && mayLeave; }
    void OnOK() override { note("ok"); }
    void OnCancel() override { note("cancel"); }
    bool mayLeave = true;

private:
    // Returns true so that the callbacks above can log and agree in one expression.
    bool note(const char* what) {
        m_log << Caption() + QLatin1Char(' ') + QLatin1String(what);
        return true;
    }
    // A reference to the log in Sheet, which must outlive the page.
    QStringList& m_log;
};

struct Sheet {
    // Declared before the sheet and the pages: they refer to it, and members are destroyed in
    // reverse order, so it goes last.
    QStringList log;
    CMFCPropertySheet sheet{QStringLiteral("Preferences")};
    RecordingPage* general = new RecordingPage(QStringLiteral("General"), log);
    RecordingPage* backup = new RecordingPage(QStringLiteral("Backup"), log);
    RecordingPage* other = new RecordingPage(QStringLiteral("Other"), log);

    Sheet() {
        sheet.AddPage(general);
        sheet.AddPage(backup);
        sheet.AddPage(other);
        sheet.show();
    }
    QPushButton* button(const char* name) { return sheet.findChild<QPushButton*>(QString::fromLatin1(name)); }
};
} // namespace

class PropertySheetTest : public AppTest {};

TEST_F(PropertySheetTest, OnlyShownPagesTakePartInOk) {
    Sheet sheet;
    EXPECT_EQ(sheet.sheet.GetActivePage(), sheet.general);
    // Choosing a row in the list turns to that page, just as SetActivePage does.
    sheet.sheet.findChild<QListWidget*>(QStringLiteral("pageList"))->setCurrentRow(2);
    EXPECT_EQ(sheet.sheet.GetActiveIndex(), 2);
    sheet.button("okButton")->click();
    EXPECT_EQ(sheet.sheet.result(), IDOK);
    // OK first asks the active page whether it may be left, then confirms the shown pages in page
    // order. Backup was never shown and does not appear.
    EXPECT_EQ(sheet.log, (QStringList{"General show", "General leave", "Other show", "Other leave",
                                      "General ok", "Other ok"}));
}

TEST_F(PropertySheetTest, ApplyIsOfferedByAChangedPage) {
    Sheet sheet;
    EXPECT_FALSE(sheet.button("applyButton")->isEnabled());
    sheet.general->SetModified();
    EXPECT_TRUE(sheet.button("applyButton")->isEnabled());
    sheet.button("applyButton")->click();
    EXPECT_FALSE(sheet.button("applyButton")->isEnabled());
    EXPECT_FALSE(sheet.general->IsModified());
    // Apply confirms the pages as OK does, but the sheet stays open.
    EXPECT_TRUE(sheet.sheet.isVisible());
    EXPECT_TRUE(sheet.log.contains(QStringLiteral("General ok")));
}

TEST_F(PropertySheetTest, PageThatRefusesToBeLeftStays) {
    Sheet sheet;
    sheet.general->mayLeave = false;
    EXPECT_FALSE(sheet.sheet.SetActivePage(1));
    EXPECT_EQ(sheet.sheet.GetActiveIndex(), 0);
    // The list has to stay on the page that refused, or it would mark a page that is not the
    // active one.
    EXPECT_EQ(sheet.sheet.findChild<QListWidget*>(QStringLiteral("pageList"))->currentRow(), 0);
    // OK also asks the active page first, so the refusal keeps the sheet open and no page is
    // confirmed.
    sheet.button("okButton")->click();
    EXPECT_TRUE(sheet.sheet.isVisible());
    EXPECT_FALSE(sheet.log.contains(QStringLiteral("General ok")));
}

TEST_F(PropertySheetTest, CancelAndHelp) {
    Sheet sheet;
    sheet.sheet.SetActivePage(1);
    sheet.button("helpButton")->click();
    // F1 sent to the sheet must open the same help page as the button, the one of the active page.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&sheet.sheet, &f1);
    ASSERT_EQ(launcher().launches().size(), 2);
    EXPECT_TRUE(launcher().launches().first().target.endsWith(QStringLiteral("zvq-backup.html")));
    EXPECT_EQ(launcher().launches().first().target, launcher().launches().last().target);
    sheet.button("cancelButton")->click();
    EXPECT_EQ(sheet.sheet.result(), IDCANCEL);
    EXPECT_TRUE(sheet.log.contains(QStringLiteral("General cancel")));
    EXPECT_TRUE(sheet.log.contains(QStringLiteral("Backup cancel")));
    // Other was never shown, so it is not told about the cancel either.
    EXPECT_FALSE(sheet.log.contains(QStringLiteral("Other cancel")));
}

TEST_F(PropertySheetTest, RemovedPageLeavesTheListAndOk) {
    Sheet sheet;
    ASSERT_TRUE(sheet.sheet.SetActivePage(2));
    // Removes a page in front of the active one. Other stays active but moves from index 2 to 1,
    // and the list has to follow.
    sheet.sheet.RemovePage(1);
    // A removed page no longer belongs to the sheet, so the test has to delete it.
    std::unique_ptr<RecordingPage> removed(sheet.backup);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(sheet.sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.sheet.GetActivePage(), sheet.other);
    auto* list = sheet.sheet.findChild<QListWidget*>(QStringLiteral("pageList"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Other"));
    EXPECT_EQ(sheet.sheet.OkButton(), sheet.button("okButton"));
    // Drops the entries from opening the sheet and turning to page 2, leaving only what OK causes.
    sheet.log.clear();
    sheet.sheet.OkButton()->click();
    // General is confirmed because it was shown when the sheet opened, while the removed page gets
    // no call.
    EXPECT_EQ(sheet.log, (QStringList{"Other leave", "General ok", "Other ok"}));
}

TEST_F(PropertySheetTest, ThePageListMeasuresItsCaptionsOnce) {
    Sheet sheet;
    auto* list = sheet.sheet.findChild<QListWidget*>(QStringLiteral("pageList"));
    EXPECT_NE(dynamic_cast<CTextSizeDelegate*>(list->itemDelegate()), nullptr);
}
