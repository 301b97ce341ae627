#pragma once
#include <QString>
#include <QStringList>

// The expression editor's work on its text, free of the window: the keystroke filter,
// the variable and date format at the caret, and the edits of Insert and Apply.
namespace ExpressionEditorRules {

// Words: variables and their formats, and function names (DATE_ADD is one word).
extern const QString VariableDelimiters;
extern const QString FunctionDelimiters;
// What may stand outside quotes besides letters and digits.
extern const QString AllowedCharacters;

// The twelve preset date formats, in list order (list entry i + 1 is format i).
const QStringList& PresetFormats();
// The preset entry (1 to 12) whose format is the format, else 0 ("User Defined").
int MatchingPreset(const QString& format);

// False when a character outside quotes, before selectionEnd, is none the language allows.
bool IsTypingAllowed(const QString& text, int selectionEnd);

enum DateKind { ShortDate = 0, LongDate = 1, CustomDate = 2 };

// What the caret stands on: a variable (its name without "$" and its "#" format part),
// or a plain word whose function help applies.
struct CaretWord {
    bool onVariable = false;
    QString variable;
    QString formatPart;
    QString functionWord;
    // From the format part: whether it is a date format, its kind and custom format.
    bool formatAsDate = false;
    int dateKind = ShortDate;
    QString customFormat;
};
CaretWord WordAtCaret(const QString& text, int position);

// "$" and the name put in place of the variable at selectionStart, keeping its format;
// or in place of the selection when the caret is on no variable.
QString InsertVariable(const QString& text, int selectionStart, int selectionEnd, const QString& name);

// The date format suffix: "" for none, "#SHORTDATE", "#LONGDATE" or "#CUSTOMDATE[format]".
QString FormatSuffix(bool formatAsDate, int dateKind, const QString& customFormat);
// Puts the suffix on the variable at the position in place of its format; false, the
// text unchanged, when the position is on no variable and outside quotes.
bool ApplyFormat(QString& text, int position, const QString& suffix);

} // namespace ExpressionEditorRules
