#pragma once
#include <QHash>
#include <QString>

// The string catalogue, keyed by string-table id. English is built in; a
// language module replaces the texts it holds.
class CStringTable {
public:
    CStringTable(); // the built-in English texts

    // The text of the id; empty when the catalogue has none.
    QString Load(int id) const;
    bool Contains(int id) const { return m_texts.contains(id); }

    // Reads id<TAB>text lines with \n, \t and \\ escapes; false when the data is unusable.
    bool LoadTsv(const QByteArray& data);

private:
    QHash<int, QString> m_texts;
};
