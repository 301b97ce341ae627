#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One content line of a vCard after unfolding: the name upper-cased, the
// parameters as written and the value still escaped.
struct CVCardLine {
    QString name;
    QString params;
    QString value;
};

// One card of a vCard file, with the bytes it was read from so that a file
// rewritten by us keeps the cards of other programs exactly as they were.
struct CVCard {
    QByteArray raw;
    QList<CVCardLine> lines;

    // The unescaped parts of a comma list value (CATEGORIES) of the first
    // property of that name.
    QStringList ListValue(const QString& name) const;
};

// RFC 6350/2426 text: cards between BEGIN:VCARD and END:VCARD, lines ending in
// CR LF (LF alone accepted), continuation lines starting with a blank or tab.
// nullopt when the bytes are not UTF-8, a card is not closed or nested, a line
// has no colon, or anything but blank lines stands outside the cards.
std::optional<QList<CVCard>> ReadVCards(const QByteArray& bytes);

// Escapes backslash, comma, semicolon and line breaks of a text value.
QString EscapeVCardText(const QString& text);
// Appends "NAME:value" (value already escaped) with CR LF, folded at 75 octets
// without splitting a character.
void AppendFoldedLine(QByteArray& out, const QString& line);
