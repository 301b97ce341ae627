#pragma once
#include "TalkTitleRecord.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CDatabase;

// One speaker who offers a talk.
struct CTalkSpeakerOffer {
    QString Speaker;
    QString Congregation;
    bool Favourite = false;
    bool NotAvailable = false;
    bool MinisterialServant = false;
};

// One talk as the talk titles page lists it: its record with the home talks
// given with its number (latest first), and the speakers who offer it (by
// congregation, then speaker).
struct CTalkTitleListing {
    std::unique_ptr<CTalkTitleRecord> Record;
    std::vector<CTalkSpeakerOffer> Speakers;
};

// Reads the talks the talk titles page lists: every row of [Public Talk Titles]
// whose category has a row in [Public Talk Categories], in talk number order.
// Needs no window, so other pages and tests can ask what the page would show.
class CTalkTitleLoader {
public:
    explicit CTalkTitleLoader(CDatabase* database) : m_database(database) {}

    // Told the number of rows read at every tenth row.
    void SetProgress(std::function<void(int rows)> progress) { m_progress = std::move(progress); }

    // Appends the talks to talks. A database error ends the reading: the talks
    // read so far stay (the last one with what was read of it) and the error's
    // text is given back; false then.
    bool Load(std::vector<CTalkTitleListing>& talks, QString* error = nullptr);

    // The query of the listed talks.
    static QString TalksSql();
    // A date column's text: empty gives 26 July 1931 and sets never; an
    // unreadable text gives a date that is not valid; never is set exactly for 26
    // July 1931.
    static QDateTime ReadOptionalDate(const QString& text, int& never);

private:
    // The home talks and the offers of the talks from first on. Throw
    // CDBException.
    void ReadHistories(std::vector<CTalkTitleListing>& talks, size_t first);
    void ReadSpeakers(std::vector<CTalkTitleListing>& talks, size_t first);

    CDatabase* m_database;
    std::function<void(int)> m_progress;
};
