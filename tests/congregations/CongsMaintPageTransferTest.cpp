#include "CongregationDataFixture.h"
#include "CongregationFileReader.h"
#include "CongsListBox.h"
#include "CongsMaintPage.h"
#include "MFCPropertySheet.h"
#include "TalkHistoryData.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTimer>

#include <functional>

namespace {

// Runs the step on the next modal dialog once it is up.
void OnNextDialog(const std::function<void(QDialog*)>& step) {
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(dialog);
    });
}

class CongsMaintPageTransferTest : public CongregationDataTest {
protected:
    void SetUp() override {
        CongregationDataTest::SetUp();
        addCongregation(QStringLiteral("North"), true);
        addSpeaker(QStringLiteral("North"), QStringLiteral("Bob"));
        addSpeaker(QStringLiteral("North"), QStringLiteral("Cid"));
        addSpeakerTalk(QStringLiteral("North"), QStringLiteral("Bob"), 12, -1);
        addCongregation(QStringLiteral("South"));
    }
    void TearDown() override {
        m_sheet.reset();
        CongregationDataTest::TearDown();
    }
    void open() {
        m_sheet = std::make_unique<CMFCPropertySheet>(QStringLiteral("Maintain Databases"));
        m_page = new CCongsMaintPage;
        m_page->SetTalkHistoryData(&m_history);
        m_sheet->AddPage(m_page);
        m_sheet->show();
        messages().clear();
    }
    QString path(const char* name) const { return QDir(tempDir()).filePath(QString::fromLatin1(name)); }
    QStringList shown() const {
        QStringList texts;
        for (const MessageRequest& r : const_cast<CongsMaintPageTransferTest*>(this)->messages().requests())
            texts << r.text;
        return texts;
    }

    CTalkHistoryData m_history;
    std::unique_ptr<CMFCPropertySheet> m_sheet;
    CCongsMaintPage* m_page = nullptr;
};

TEST_F(CongsMaintPageTransferTest, ExportingOneCongregationWritesTheChosenSpeakers) {
    open();
    messages().pushAnswer(IDYES);
    fileDialogs().pushAnswer(path("out"));
    OnNextDialog([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("speakers"));
        list->item(0)->setSelected(false);
        dialog->accept();
    });
    m_page->OnExport();

    EXPECT_EQ(shown(), (QStringList{"Only export selected congregation?", "Table exported with no errors."}));
    ASSERT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(fileDialogs().requests()[0].dir, QStringLiteral("North.INI"));
    EXPECT_EQ(fileDialogs().requests()[0].filter, QStringLiteral("Congregation (*.INI)"));
    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path("out.INI")));
    EXPECT_EQ(reader.GetCongregationName(), QStringLiteral("North"));
    EXPECT_EQ(reader.GetSpeakerSections(), QList<int>{1});
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker1"), QStringLiteral("Name")), QStringLiteral("Cid"));
}

TEST_F(CongsMaintPageTransferTest, ASpeakerAddedOnThePageIsExportedByHisName) {
    open();
    // Added speakers go to the end of the record but into their sorted place in the list.
    auto aaron = std::make_unique<CCongregationSpeakerRecord>();
    aaron->Speaker = QStringLiteral("Aaron");
    m_page->RecordAt(0)->Speakers.push_back(std::move(aaron));
    m_page->SelectCongregation(0);
    ASSERT_EQ(m_page->Speakers()->item(0)->text(), QStringLiteral("Aaron"));

    ASSERT_TRUE(m_page->WriteCongregationFile(0, {0, 1}, path("North.INI")));
    CCongregationFileReader reader;
    ASSERT_TRUE(reader.Load(path("North.INI")));
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker1"), QStringLiteral("Name")), QStringLiteral("Aaron"));
    EXPECT_EQ(reader.ReadString(QStringLiteral("Speaker2"), QStringLiteral("Name")), QStringLiteral("Bob"));
    QStringList talks, favourites, bad;
    reader.ReadTalks(2, talks, favourites, bad);
    EXPECT_EQ(talks, QStringList{"12"});
    EXPECT_EQ(favourites, QStringList{"1"});
}

TEST_F(CongsMaintPageTransferTest, CancellingTheSpeakersOrTheFileWritesNothing) {
    open();
    messages().pushAnswer(IDYES);
    OnNextDialog([](QDialog* dialog) { dialog->reject(); });
    m_page->OnExport();
    EXPECT_TRUE(fileDialogs().requests().isEmpty());

    messages().pushAnswer(IDYES);
    OnNextDialog([](QDialog* dialog) { dialog->accept(); });
    m_page->OnExport();
    EXPECT_EQ(fileDialogs().requests().size(), 1);
    EXPECT_EQ(shown(),
              (QStringList{"Only export selected congregation?", "Only export selected congregation?"}));
}

TEST_F(CongsMaintPageTransferTest, AFileThatCannotBeCreatedSaysSo) {
    open();
    writeAll(path("plain"), "x");
    messages().pushAnswer(IDYES);
    fileDialogs().pushAnswer(QDir(path("plain")).filePath(QStringLiteral("North.INI")));
    OnNextDialog([](QDialog* dialog) { dialog->accept(); });
    m_page->OnExport();
    EXPECT_EQ(shown().value(1), QStringLiteral("Error creating file."));
    EXPECT_EQ(messages().requests().value(1).icon, MsgIcon::Error);
}

} // namespace
