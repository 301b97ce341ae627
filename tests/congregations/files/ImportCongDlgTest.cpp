/*
 * Runs the congregation import dialog on a small INI file written to a temporary directory. The
 * dialog compares the speakers in the file with the existing ones and sorts them into insert,
 * update and delete lists, whose ticks and memo combo boxes end up in GetChoices() on accept. A
 * test calls writeFile() first and then open(), since open() passes on the path that writeFile()
 * stored. Texts differ by origin, "Bob notes" from the file and "Bob from the database", so a test
 * can tell which record is shown.
 */
#include "ImportCongDlg.h"
#include "MultilineToolTipCtrl.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Writes UTF-16 with the low byte first after the FF FE mark, whatever the byte order of the
// machine: "A" becomes 41 00.
QByteArray importUtf16(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// NotAvailable is set here and MinisterialServant is not, the opposite of the speakers in the
// file, so the check boxes also show where a record came from.
std::unique_ptr<CCongregationSpeakerRecord> Existing(const QString& name) {
    auto speaker = std::make_unique<CCongregationSpeakerRecord>();
    speaker->Speaker = name;
    speaker->Notes = name + QStringLiteral(" from the database");
    speaker->Link = QStringLiteral("db-link");
    speaker->NotAvailable = 1;
    speaker->Memos = QStringList{QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3"),
                                 QStringLiteral("d4"), QStringLiteral("d5")};
    return speaker;
}

class ImportCongDlgTest : public TessaryTest {
protected:
    // A file of the congregation North with the named speakers, each with notes "<name> notes".
    void writeFile(const QStringList& speakers, const QString& extra = {}) {
        // Only some memos and labels are given, to show that gaps keep their place: CoordMemo3 has
        // to arrive as the third of five memos, with the others empty.
        QString text = QStringLiteral("[Congregation]\r\nName=North\r\nCoordinator=Jo\r\nNotes=cong notes\r\n"
                                      "Memo1=cm1\r\nMemo2=cm2\r\nTime=7 PM\r\nTimeChanges=\r\nLink=cl\r\n"
                                      "CongMemoDesc1=Phone\r\nCongMemoDesc2=Mail\r\n"
                                      "CoordNotes=co notes\r\nCoordMemo3=om3\r\n"
                                      "SpeakerMemoDesc1=\"Phone :: \"\r\n") +
                       extra + QStringLiteral("NumberSpeakers=%1\r\n").arg(speakers.size());
        // Sections are numbered from 1 and must match NumberSpeakers. The second arg() fills both
        // places of %2, so Ann gives "Name=Ann" and "Notes=Ann notes".
        for (int k = 0; k < speakers.size(); ++k)
            text += QStringLiteral(
                        "[Speaker%1]\r\nName=%2\r\nNotes=%2 notes\r\nMemo1=555\r\nMinisterialServant=1\r\n")
                        .arg(k + 1)
                        .arg(speakers[k]);
        m_path = QDir(tempDir()).filePath(QStringLiteral("North.INI"));
        writeAll(m_path, importUtf16(text));
    }
    // The file name and the existing speakers are set before show(), after which the tests expect
    // the lists to be filled. Without names the congregation counts as new.
    void open(const QStringList& existingNames = {}) {
        for (const QString& name : existingNames)
            m_existing.push_back(Existing(name));
        m_dialog.SetFileName(m_path);
        m_dialog.SetExistingSpeakers(m_existing);
        m_dialog.show();
    }
    template <typename T> T* child(const char* name) {
        T* widget = m_dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Also expects each item to be ticked, so it suits only lists in which nothing has been
    // unticked yet.
    QStringList names(const char* list) {
        QStringList texts;
        auto* tree = child<QTreeWidget>(list);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            EXPECT_EQ(tree->topLevelItem(i)->data(0, CImportCongDlg::CheckRole).toInt(),
                      CImportCongDlg::ImageTicked);
            texts << tree->topLevelItem(i)->text(0);
        }
        return texts;
    }
    QString speakerNotes() { return child<QLineEdit>("speakerNotes")->text(); }
    // Looks through the dialog's direct children for a tool tip control that has text for this
    // edit; an empty result means that none has.
    QString tipText(QLineEdit* edit) {
        for (QObject* object : m_dialog.children())
            if (auto* tip = dynamic_cast<CMultilineToolTipCtrl*>(object);
                tip && !tip->GetText(edit).isEmpty())
                return tip->GetText(edit);
        return {};
    }
    // Item views take mouse events on their viewport, and visualItemRect() uses its coordinates,
    // so the click must go there and not to the list itself.
    void clickAt(QTreeWidget* list, const QPoint& at) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    static QSet<QString> Set(const QStringList& names) { return QSet<QString>(names.begin(), names.end()); }

    QString m_path;
    // Holds unique pointers and so cannot be copied into the dialog. Declared before m_dialog, it
    // is destroyed after it.
    std::vector<std::unique_ptr<CCongregationSpeakerRecord>> m_existing;
    CImportCongDlg m_dialog;
};

TEST_F(ImportCongDlgTest, ForANewCongregationEveryFileSpeakerIsInInsert) {
    writeFile({QStringLiteral("Bob"), QStringLiteral("ann")});
    open();
    // The file has Bob first; the list is sorted without regard to letter case, so ann leads and
    // is the speaker shown.
    EXPECT_EQ(names("insertList"), (QStringList{QStringLiteral("ann"), QStringLiteral("Bob")}));
    EXPECT_TRUE(names("updateList").isEmpty());
    EXPECT_TRUE(names("deleteList").isEmpty());
    EXPECT_EQ(child<QTreeWidget>("insertList")->headerItem()->text(0), QStringLiteral("Insert"));
    // The first insert is shown.
    EXPECT_EQ(speakerNotes(), QStringLiteral("ann notes"));
    EXPECT_TRUE(child<QCheckBox>("ministerialServant")->isChecked());
    EXPECT_EQ(child<QLineEdit>("congregation")->text(), QStringLiteral("North"));
    EXPECT_EQ(child<QLineEdit>("meetingTime")->text(), QStringLiteral("7 PM"));
}

// Ann is only in the file, Bob in both and Cid only in the database, which gives one insert, one
// update and one delete. An update takes precedence over an insert as the first speaker shown.
TEST_F(ImportCongDlgTest, OkAtOnceInsertsUpdatesAndDeletesEveryone) {
    writeFile({QStringLiteral("Ann"), QStringLiteral("Bob")});
    open({QStringLiteral("Bob"), QStringLiteral("Cid")});
    EXPECT_EQ(names("updateList"), QStringList{QStringLiteral("Bob")});
    EXPECT_EQ(speakerNotes(), QStringLiteral("Bob notes")); // the first update is shown, from the file
    m_dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(m_dialog.result(), IDOK);

    const CImportCongChoices& choices = *m_dialog.GetChoices();
    EXPECT_EQ(choices.InsertNames, Set({QStringLiteral("Ann")}));
    EXPECT_EQ(choices.UpdateNames, Set({QStringLiteral("Bob")}));
    EXPECT_EQ(choices.DeleteNames, Set({QStringLiteral("Cid")}));
    // Untouched combo boxes map each memo to its own number.
    const CImportCongChoices::MemoMap defaults{1, 2, 3, 4, 5};
    EXPECT_EQ(choices.CongMemoMap, defaults);
    EXPECT_EQ(choices.SpeakerMemoMap, defaults);
    EXPECT_EQ(choices.CoordMemoMap, defaults);
    const CCongregationRecord& cong = choices.Congregation;
    EXPECT_EQ(cong.Congregation, QStringLiteral("North"));
    EXPECT_EQ(cong.Coordinator, QStringLiteral("Jo"));
    EXPECT_EQ(cong.Notes, QStringLiteral("cong notes"));
    EXPECT_EQ(cong.Time, QStringLiteral("7 PM"));
    EXPECT_EQ(cong.Link, QStringLiteral("cl"));
    EXPECT_EQ(cong.CoordinatorNotes, QStringLiteral("co notes"));
    EXPECT_EQ(cong.Memos, (QStringList{"cm1", "cm2", "", "", ""}));
    EXPECT_EQ(cong.CoordinatorMemos, (QStringList{"", "", "om3", "", ""}));
}

// Speaker names are compared exactly, so this pair is one insert and one delete, not an update.
TEST_F(ImportCongDlgTest, NamesDifferingInLetterCaseAreDifferentSpeakers) {
    writeFile({QStringLiteral("john smith")});
    open({QStringLiteral("John Smith")});
    EXPECT_EQ(names("insertList"), QStringList{QStringLiteral("john smith")});
    EXPECT_EQ(names("deleteList"), QStringList{QStringLiteral("John Smith")});
    EXPECT_TRUE(names("updateList").isEmpty());
}

TEST_F(ImportCongDlgTest, AClickOnAnItemTogglesItAndShowsItsSpeaker) {
    writeFile({QStringLiteral("Ann"), QStringLiteral("Bob")});
    open({QStringLiteral("Cid")});
    auto* remove = child<QTreeWidget>("deleteList");
    QTreeWidgetItem* cid = remove->topLevelItem(0);
    clickAt(remove, remove->visualItemRect(cid).center());
    EXPECT_EQ(cid->data(0, CImportCongDlg::CheckRole).toInt(), CImportCongDlg::ImageUnticked);
    // A speaker to delete is shown from the database.
    EXPECT_EQ(speakerNotes(), QStringLiteral("Cid from the database"));
    EXPECT_EQ(child<QLineEdit>("speakerLink")->text(), QStringLiteral("db-link"));
    EXPECT_TRUE(child<QCheckBox>("notAvailable")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("ministerialServant")->isChecked());

    auto* insert = child<QTreeWidget>("insertList");
    QTreeWidgetItem* bob = insert->topLevelItem(1);
    // Two clicks bring Bob back to ticked. The single click on Ann below unticks her, which leaves
    // only Bob to insert, and Cid was unticked above.
    clickAt(insert, insert->visualItemRect(bob).center());
    clickAt(insert, insert->visualItemRect(bob).center());
    EXPECT_EQ(bob->data(0, CImportCongDlg::CheckRole).toInt(), CImportCongDlg::ImageTicked);
    clickAt(insert, insert->visualItemRect(insert->topLevelItem(0)).center());
    m_dialog.accept();
    EXPECT_EQ(m_dialog.GetChoices()->InsertNames, Set({QStringLiteral("Bob")}));
    EXPECT_TRUE(m_dialog.GetChoices()->DeleteNames.isEmpty());
}

TEST_F(ImportCongDlgTest, AClickBesideTheItemsTogglesNothing) {
    writeFile({QStringLiteral("Ann")});
    open();
    auto* insert = child<QTreeWidget>("insertList");
    // Makes room below the single item; the check that follows ensures the click lands inside the
    // viewport and not outside the list.
    insert->resize(200, 200);
    const QRect item = insert->visualItemRect(insert->topLevelItem(0));
    ASSERT_LT(item.bottom() + 20, insert->viewport()->height());
    clickAt(insert, QPoint(item.center().x(), item.bottom() + 20));
    EXPECT_EQ(insert->topLevelItem(0)->data(0, CImportCongDlg::CheckRole).toInt(),
              CImportCongDlg::ImageTicked);
    EXPECT_EQ(speakerNotes(), QStringLiteral("Ann notes"));
}

// Each of the five memos gets a line, even without label or text. The label "Phone :: " loses its
// trailing colons and blanks before ": " is added, giving "Phone: 555".
TEST_F(ImportCongDlgTest, TheNotesToolTipsShowTheSendersLabelsAndMemos) {
    writeFile({QStringLiteral("Ann")});
    open();
    EXPECT_EQ(tipText(child<QLineEdit>("speakerNotes")), QStringLiteral("Phone: 555\n: \n: \n: \n: "));
    EXPECT_EQ(tipText(child<QLineEdit>("congNotes")), QStringLiteral("Phone: cm1\nMail: cm2\n: \n: \n: "));
}

// A speaker to delete is not shown on opening: with nothing to insert or update, the fields stay
// blank and Cid is not made current.
TEST_F(ImportCongDlgTest, WithoutSpeakersToShowTheSpeakerFieldsStayEmpty) {
    writeFile({});
    open({QStringLiteral("Cid")});
    EXPECT_EQ(speakerNotes(), QString());
    EXPECT_EQ(child<QTreeWidget>("deleteList")->currentItem(), nullptr);
}

// Entry 0 of a combo box is <Exclude>, so the index equals the memo number and goes into the map
// as it is.
TEST_F(ImportCongDlgTest, AnExcludedMemoMapsToZero) {
    writeFile({QStringLiteral("Ann")});
    open();
    auto* memo2 = child<QComboBox>("congMemo2");
    EXPECT_EQ(memo2->itemText(0), QStringLiteral("<Exclude>"));
    EXPECT_EQ(memo2->currentText(), QStringLiteral("Mail"));
    memo2->setCurrentIndex(0);
    child<QComboBox>("speakerMemo1")->setCurrentIndex(3);
    m_dialog.accept();
    EXPECT_EQ(m_dialog.GetChoices()->CongMemoMap, (CImportCongChoices::MemoMap{1, 0, 3, 4, 5}));
    // Memo 1 now points to 3 while memo 3 still does too; the dialog accepts two memos with the
    // same target and leaves the other entries alone.
    EXPECT_EQ(m_dialog.GetChoices()->SpeakerMemoMap, (CImportCongChoices::MemoMap{3, 2, 3, 4, 5}));
}

} // namespace
