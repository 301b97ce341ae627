#pragma once
#include <QString>
#include <QStringList>

// The texts the tab, text, date and font dialogs write, and their pre-fill rules.
namespace TextCommandTexts {

// The tab dialog's settings, as its controls hold them.
struct TabSettings {
    enum SizeKind { Default = 0, Stops = 1, Percent = 2, Millimetres = 3 };
    enum Alignment { Left = 0, Centre = 1, Right = 2 };
    bool setSize = false;
    int sizeKind = Default;
    double sizeValue = 0;
    bool absolute = false;
    int alignment = Left;
    bool useExpression = false;
    QString expression;
    int position = 1;
};

// A TAB line's values as the dialog shows them: alignment bits 1 left, 2 centre, 4 right.
TabSettings TabFromCommand(bool absolute, quint8 position, quint8 alignmentBits, const QString& positionText,
                           bool tabSet, const QString& unit, double sizeValue);
// The size limited to the kind's range: stops 2..100, percent 0.1..50, millimetres 3..200.
double ClampTabSize(int sizeKind, double value);
// One TAB line; the size is clamped in the settings first. Numbers always take ".".
QString TabCommand(TabSettings& settings);

// A TEXT or PARAGRAPH line's text as the dialog shows it: breaks back, tabs and breaks
// cut from both ends, tabs as blanks; a single line has its breaks as blanks too.
QString TextForEditing(const QString& text, bool paragraph);
// "TEXT" with the breaks as blanks, or "PARAGRAPH" with them escaped; nothing for no text.
QString TextCommand(const QString& text, bool paragraph);

// A text with a selection, as the text dialog edits it.
struct EditedText {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;
};
// Puts "$" and the name in: over the variable at the selection's start (keeping a "#"
// suffix it had), else over the selection. The selection stays, limited to the text.
EditedText PlaceVariable(const EditedText& edited, const QString& name);
// The expression in braces around the selection's start, braces included, or else a
// variable there; false when there is neither.
bool FindExpressionAt(const QString& text, int position, int& start, int& end);
// Puts "{" expression "}" over the found expression or variable, or over the selection.
EditedText PlaceExpression(const EditedText& edited, const QString& expression);

// The date dialog's choices: kind 0 short, 1 long, 2 custom; source 0 today, 1 range
// start, 2 range end.
struct DateSettings {
    int kind = 0;
    int source = 0;
    QString format;
};
// The twelve preset formats.
const QStringList& DateFormatPresets();
// The preset entry (1 to 12) that holds the format, else 0 for "User Defined".
int MatchingDateFormat(const QString& format);
// "Sample: ...": today's date in the format.
QString DateSampleText(const QString& format);
// A DATE line's kind (2 short, 4 long) and source (0 today, 32 start, else end); an
// empty format takes the default one.
DateSettings DateFromCommand(quint8 kind, quint8 source, const QString& format, const QString& defaultFormat);
// SHORTDATE, LONGDATE or CUSTOMDATE with its source suffix; an empty custom format is "???".
QString DateCommand(const DateSettings& settings);

// Whether a meeting time's congregation is the local one, quoted or not.
bool IsLocalCongregation(const QString& congregation);
// CONG_MEET_TIME with the congregation and the variable, or the date field without one.
QString MeetTimeCommand(const QString& congregation, bool useVariable, const QString& variable,
                        const QString& date);

} // namespace TextCommandTexts
