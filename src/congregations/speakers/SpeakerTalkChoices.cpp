/*
 * Tracks which talks a speaker offers while the grid is edited, by clicks on its cells or through
 * a typed list. SetTalks has to run before AddCell, because a cell's starting state comes from the
 * stored talks. Clicks change the cells and the favourites map directly; a typed list goes through
 * ValidateTalkNumbersText first and then ApplyTalkNumbersText, which rebuilds both from the text.
 * The stored list stays fixed meanwhile, so added and removed talks are differences from it. After
 * clicks, CollectChanges must run before those two lists are read.
 */
#include "SpeakerTalkChoices.h"

#include "LumevoApp.h"
#include "TalkThemes.h"

#include <algorithm>

void CSpeakerTalkChoices::SetTalks(const QStringList& talks, const QStringList& favourites) {
    m_mapFavourites.clear();
    m_arrStoredTalks = talks;
    // A talk without a flag at its position counts as "0", so favourites may be shorter than
    // talks.
    for (int i = 0; i < talks.size(); ++i)
        m_mapFavourites.insert(talks[i], favourites.value(i, QStringLiteral("0")));
}

void CSpeakerTalkChoices::AddCell(const QString& talkNumber) {
    // The schedule's placeholders are no talks a speaker can offer.
    if (CTalkThemes::IsPlaceholderTalk(CTalkThemes::ReadLeadingInteger(talkNumber))) return;
    m_cells.append({talkNumber, IsStoredTalk(talkNumber) ? TalkAssignedStored : TalkUnassignedNew});
}

bool CSpeakerTalkChoices::IsStoredTalk(const QString& talkNumber) const {
    // Case is ignored here, while the favourites map and ValidateTalkNumbersText compare the exact
    // text.
    return m_arrStoredTalks.contains(talkNumber, Qt::CaseInsensitive);
}

bool CSpeakerTalkChoices::IsFavourite(const QString& talkNumber) const {
    const auto found = m_mapFavourites.constFind(talkNumber);
    // Both "1" and "-1" count as a favourite; a missing key does not.
    return found != m_mapFavourites.cend() && *found != QLatin1String("0");
}

bool CSpeakerTalkChoices::IsUnderlined(int cell) const {
    return cell >= 0 && cell < m_cells.size() && IsAssigned(m_cells[cell].State) &&
           IsFavourite(m_cells[cell].Text);
}

void CSpeakerTalkChoices::Click(int cell) {
    if (cell < 0 || cell >= m_cells.size() || m_cells[cell].Text.isEmpty()) return;
    Cell& target = m_cells[cell];
    // A click swaps states within the stored pair (0 and 1) or the new pair (2 and 3), so it
    // cannot change whether a talk counts as stored.
    switch (target.State) {
    case TalkAssignedStored:
        target.State = TalkUnassignedStored;
        m_mapFavourites.insert(target.Text, QStringLiteral("0"));
        break;
    case TalkUnassignedStored:
        target.State = TalkAssignedStored;
        m_mapFavourites.insert(target.Text, QStringLiteral("0"));
        break;
    case TalkAssignedNew:
        target.State = TalkUnassignedNew;
        // The key goes entirely, because each entry left in the map is later taken as a talk whose
        // flag is to be written.
        m_mapFavourites.remove(target.Text);
        break;
    case TalkUnassignedNew:
        target.State = TalkAssignedNew;
        m_mapFavourites.insert(target.Text, QStringLiteral("0"));
        break;
    }
}

bool CSpeakerTalkChoices::RightClick(int cell) {
    if (cell < 0 || cell >= m_cells.size() || m_cells[cell].Text.isEmpty()) return false;
    const Cell& target = m_cells[cell];
    if (!IsAssigned(target.State)) return false;
    // A flag read as "1" turns to "0" and, with the next right click, to "-1".
    m_mapFavourites.insert(target.Text,
                           IsFavourite(target.Text) ? QStringLiteral("0") : QStringLiteral("-1"));
    return true;
}

QString CSpeakerTalkChoices::BuildTalkNumbersText() const {
    QString text;
    for (const Cell& cell : m_cells) {
        if (!IsAssigned(cell.State)) continue;
        if (!text.isEmpty()) text += QStringLiteral(", ");
        if (IsFavourite(cell.Text)) text += QLatin1Char('*');
        text += cell.Text;
    }
    return text;
}

QStringList CSpeakerTalkChoices::Entries(const QString& text) {
    QStringList fields;
    CLumevoApp::SplitFields(text, -1, fields, QLatin1Char(','));
    for (QString& field : fields)
        field = field.trimmed();
    return fields;
}

bool CSpeakerTalkChoices::ValidateTalkNumbersText(const QString& text, QString& invalid) const {
    invalid.clear();
    for (const QString& entry : Entries(text)) {
        if (entry.isEmpty()) return false;
        // One star is taken off and the rest is not trimmed again, so "* 5" looks for a cell " 5".
        const QString number = entry.startsWith(QLatin1Char('*')) ? entry.mid(1) : entry;
        const bool known = std::any_of(m_cells.cbegin(), m_cells.cend(),
                                       [&number](const Cell& cell) { return cell.Text == number; });
        if (!known) {
            invalid = number;
            return false;
        }
    }
    return true;
}

void CSpeakerTalkChoices::ApplyTalkNumbersText(const QString& text) {
    m_mapFavourites.clear();
    // With duplicates the later entry wins: "*5, 5" leaves 5 without its favourite mark.
    for (const QString& entry : Entries(text)) {
        if (entry.startsWith(QLatin1Char('*')))
            m_mapFavourites.insert(entry.mid(1), QStringLiteral("-1"));
        else
            m_mapFavourites.insert(entry, QStringLiteral("0"));
    }
    m_arrAddedTalks.clear();
    m_arrRemovedTalks.clear();
    for (Cell& cell : m_cells) {
        if (cell.Text.isEmpty()) continue;
        const bool stored = IsStoredTalk(cell.Text);
        // Having a key means assigned, whatever the flag. With 5 and 8 stored, "*5, 12" keeps 5,
        // removes 8 and adds 12.
        if (!m_mapFavourites.contains(cell.Text)) {
            cell.State = stored ? TalkUnassignedStored : TalkUnassignedNew;
            if (stored) m_arrRemovedTalks << cell.Text;
        } else {
            cell.State = stored ? TalkAssignedStored : TalkAssignedNew;
            if (!stored) m_arrAddedTalks << cell.Text;
        }
    }
}

void CSpeakerTalkChoices::CollectChanges() {
    m_arrAddedTalks.clear();
    m_arrRemovedTalks.clear();
    // States 0 and 3 match what is stored, so only 1 and 2 give a change.
    for (const Cell& cell : m_cells) {
        if (cell.Text.isEmpty()) continue;
        if (cell.State == TalkUnassignedStored) m_arrRemovedTalks << cell.Text;
        if (cell.State == TalkAssignedNew) m_arrAddedTalks << cell.Text;
    }
}
