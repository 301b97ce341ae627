/*
 * Gives tests a known date and inserts rows with plain SQL, going around the program's own
 * commands. Congregations and speakers are added first and return their ids, while talks refer to
 * both by name and not by id. No helper checks that those names exist, so a test can also build
 * rows that match nothing.
 */
#pragma once
#include "CongregationsFixture.h"

#include <QVariant>

// The default database with a fixed clock (10 March 2024, noon) and helpers
// that add congregations, speakers and talks.
class CongregationDataTest : public DefaultDatabaseTest {
protected:
    void SetUp() override {
        DefaultDatabaseTest::SetUp();
        clock().set(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
    }
    // Has to stay equal to the date that SetUp() gives the clock, since tests measure "today" by
    // both.
    static QDate today() { return QDate(2024, 3, 10); }

    // A local congregation is stored as -1, not 1. Without a last invited date an empty variant is
    // passed for that column.
    int addCongregation(const QString& name, bool local = false, const QVariant& lastInvited = QVariant()) {
        exec(QStringLiteral("INSERT INTO [Congregations] ([Congregations], [Local], [Last Invited], [Time]) "
                            "VALUES (?, ?, ?, '10 AM')"),
             {name, local ? -1 : 0, lastInvited});
        // The highest id is taken as that of the row just inserted, which holds as long as ids
        // grow with each insert.
        return app().GetMaxValue(QStringLiteral("Congregations"), QStringLiteral("id"));
    }
    int addSpeaker(const QString& congregation, const QString& speaker) {
        exec(QStringLiteral("INSERT INTO [Congregation Speakers] ([Congregation], [Speaker]) VALUES (?, ?)"),
             {congregation, speaker});
        // This table name contains a space, so unlike the one above it is passed in brackets.
        return app().GetMaxValue(QStringLiteral("[Congregation Speakers]"), QStringLiteral("id"));
    }
    void addSpeakerTalk(const QString& congregation, const QString& speaker, int talk,
                        const QVariant& favourite = 0) {
        exec(QStringLiteral("INSERT INTO [Congregation Speaker Talks] ([congregation], [speaker], [talkno], "
                            "[Favourite]) VALUES (?, ?, ?, ?)"),
             {congregation, speaker, talk, favourite});
    }
    void addHomeTalk(const QDate& date, const QString& congregation, const QString& speaker, int talk = 1) {
        exec(QStringLiteral(
                 "INSERT INTO [Home Talks] ([Last Given], [Congregation], [Speaker], [Talk Number]) "
                 "VALUES (?, ?, ?, ?)"),
             {date, congregation, speaker, talk});
    }
    // Here the speaker's name goes into the column [Brother], not [Speaker] as for home talks.
    void addAwayTalk(const QDate& date, const QString& congregation, const QString& brother, int talk = 1) {
        exec(
            QStringLiteral("INSERT INTO [Away Talks] ([Talk Date], [Congregation], [Brother], [Talk Number]) "
                           "VALUES (?, ?, ?, ?)"),
            {date, congregation, brother, talk});
    }
};
