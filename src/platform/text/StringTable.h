#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <concepts>
#include <initializer_list>

// One value for an insert of a text: a text or a number, formatted by its own
// type rather than by what the placeholder claims, so a translation with the
// wrong placeholder shows the value instead of misreading it.
class CTextInsert {
public:
    enum class Kind { Text, Integer, Real };

    CTextInsert(const QString& text) : m_kind(Kind::Text), m_text(text) {}
    CTextInsert(QLatin1String text) : m_kind(Kind::Text), m_text(text) {}
    CTextInsert(const char* text) : m_kind(Kind::Text), m_text(QString::fromUtf8(text)) {} // UTF-8
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t>) CTextInsert(T number)
        : m_kind(Kind::Integer), m_integer(static_cast<qint64>(number)) {}
    template <std::floating_point T>
    CTextInsert(T number) : m_kind(Kind::Real), m_real(static_cast<double>(number)) {}

    Kind kind() const { return m_kind; }
    qint64 integer() const { return m_integer; }
    double real() const { return m_kind == Kind::Real ? m_real : static_cast<double>(m_integer); }
    // The value as plain text.
    QString text() const;

private:
    Kind m_kind;
    QString m_text;
    qint64 m_integer = 0;
    double m_real = 0.0;
};

// The string catalogue, keyed by string-table id. English is built in; a
// language module replaces the texts it holds.
class CStringTable {
public:
    CStringTable(); // the built-in English texts

    // The text of the id; empty when the catalogue has none.
    QString Load(int id) const;
    bool Contains(int id) const { return m_texts.contains(id); }

    // Reads id<TAB>text lines with \n, \t, \r and \\ escapes; false when the data is unusable.
    bool LoadTsv(const QByteArray& data);
    // The same from a file; false when it cannot be read, is too large or holds no text.
    bool LoadTsvFile(const QString& path);

    // Fills the inserts of a text: %1 to %9 by position, and printf-style
    // placeholders (%s, %d, %5.2f, ...) in turn; %% gives %. A placeholder with
    // no value, or one that is not understood, stays in the text as it is.
    static QString Format(const QString& pattern, const QList<CTextInsert>& inserts);
    static QString Format(const QString& pattern, std::initializer_list<CTextInsert> inserts) {
        return Format(pattern, QList<CTextInsert>(inserts));
    }

private:
    QHash<int, QString> m_texts;
};
