/*
 * Runs the update dialog against a database without titles and an update file fetched over HTTP
 * from a local server. talk() builds one element, update() wraps several, and serve() writes the
 * finished file into the server's folder, so serve() comes before run(). The dialog is opened
 * modally by run(), which passes it to the callback, closes it and keeps in m_changed whether it
 * reported changed data. The static helpers find the dialog's widgets by their object names.
 */
#pragma once
#include "CongregationsFixture.h"
#include "HttpTestServer.h"
#include "UpdatePublicTalksDlg.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

// A database without talk titles, an update site on a local HTTP server and the
// update dialog run against it. Now is 15 January 2024, 09:30:05.
class UpdateTalksTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        clock().set(QDateTime(QDate(2024, 1, 15), QTime(9, 30, 5)));
        exec(QStringLiteral("DELETE FROM [Public Talk Titles]"));
        m_root = QDir(tempDir()).filePath(QStringLiteral("site"));
        // The folder must exist before the server starts on it, and the site address is set last
        // because it comes from the started server.
        QDir().mkpath(m_root);
        QString message;
        ASSERT_TRUE(m_server.start(m_root, tempDir(), false, message)) << message.toStdString();
        setSite(m_server.url(QStringLiteral("/")));
    }

    void setSite(const QString& site) {
        app().SetStringSetting(QStringLiteral("Preferences"), QStringLiteral("UpdateSiteAddress"), site);
    }

    // The update file of the database language, with the talks' updates as XML text.
    void serve(int updatesCount, const QString& updates,
               const QString& name = QStringLiteral("TalkUpdate_English.xml")) {
        // The count is filled in before the updates are joined on, so a theme containing "%1" is
        // left as it is.
        writeAll(
            QDir(m_root).filePath(name),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TalkOutlines UpdatesCount=\"%1\">")
                 .arg(updatesCount) +
             updates + QStringLiteral("</TalkOutlines>\n"))
                .toUtf8());
    }
    static QString talk(int number, const QString& theme, int type = 0, const QString& date = "2024-01-01",
                        const QString& media = QString()) {
        // Without media the attribute is left out altogether, while an empty but non-null string
        // writes it with an empty value. The theme is not escaped, so it must already be valid XML
        // text.
        return QStringLiteral("<Talk Number=\"%1\" Type=\"%2\" Date=\"%3\"%4>%5</Talk>")
            .arg(number)
            .arg(type)
            .arg(date, media.isNull() ? QString() : QStringLiteral(" HasDigitalMedia=\"%1\"").arg(media),
                 theme);
    }
    static QString update(int index, const QString& talks) {
        return QStringLiteral("<Update Index=\"%1\">%2</Update>").arg(index).arg(talks);
    }

    // The default outline date appears as (05/2019) in the dialog's texts; pass an empty QVariant
    // for a talk without one.
    void addTalk(int number, const QString& theme, const QVariant& outline = QDate(2019, 5, 1)) {
        exec(QStringLiteral("INSERT INTO [Public Talk Titles] ([Talk Number], [Theme], [Category], "
                            "[Times Heared], [Outline Date]) VALUES (?, ?, 'NS', 0, ?)"),
             {number, theme, outline});
    }

    // Runs the dialog; act sees it once it shows, and the dialog is closed afterwards.
    // shown tells whether it showed at all.
    int run(const std::function<void(CUpdatePublicTalksDlg&)>& act = {}, bool* shown = nullptr,
            int stallSeconds = 10) {
        CUpdatePublicTalksDlg dialog;
        dialog.SetDownloadTimeouts(5, stallSeconds);
        bool wasShown = false;
        // Queued ahead of DoModal(), which does not return before the dialog closes, so the
        // callback runs inside the modal loop. If the dialog is not visible at that moment, act is
        // skipped along with the checks in it, and shown reports false.
        QTimer::singleShot(0, &dialog, [&] {
            if (!dialog.isVisible()) return;
            wasShown = true;
            if (act) act(dialog);
            // Lets DoModal() return, unless act has closed the dialog itself.
            if (dialog.isVisible()) dialog.reject();
        });
        const int result = dialog.DoModal();
        // Read here because the dialog is destroyed at the end of this function.
        m_changed = dialog.IsDataChanged();
        if (shown) *shown = wasShown;
        return result;
    }

    template <typename T> static T* child(CUpdatePublicTalksDlg& dialog, const char* name) {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }
    static QTreeWidget* list(CUpdatePublicTalksDlg& d) { return child<QTreeWidget>(d, "newTalksList"); }
    static QComboBox* box(CUpdatePublicTalksDlg& d) { return child<QComboBox>(d, "existingTalksBox"); }
    static QPushButton* button(CUpdatePublicTalksDlg& d, const char* name) {
        return child<QPushButton>(d, name);
    }
    static QString status(CUpdatePublicTalksDlg& d) { return child<QLabel>(d, "statusText")->text(); }
    static QStringList listTexts(CUpdatePublicTalksDlg& d) {
        QStringList texts;
        for (int i = 0; i < list(d)->topLevelItemCount(); ++i)
            texts << list(d)->topLevelItem(i)->text(0);
        return texts;
    }
    static QStringList boxTexts(CUpdatePublicTalksDlg& d) {
        QStringList texts;
        for (int i = 0; i < box(d)->count(); ++i)
            texts << box(d)->itemText(i);
        return texts;
    }
    static QList<int> offeredNumbers(CUpdatePublicTalksDlg& d) {
        QList<int> numbers;
        for (const TalkUpdateEntry& entry : d.GetOfferedTalks())
            numbers << entry.Number;
        return numbers;
    }
    QStringList shownTexts() { return MessageTexts(messages()); }

    QString m_root;
    HttpTestServer m_server;
    bool m_changed = false;
};
