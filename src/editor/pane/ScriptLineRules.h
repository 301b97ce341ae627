#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class CScriptCommand;

// The editor's rules for script lines, free of any window: cutting text into lines,
// commenting, re-indenting and the LOOP / IF block arithmetic over the lines' commands.
namespace ScriptLineRules {

// The text cut into lines; with trimEnd each loses its trailing white space.
QStringList SplitLines(QString text, bool trimEnd);
// Each line followed by "\r\n".
QString JoinLines(const QStringList& lines);

// The smallest number of leading white-space characters over the lines; -1 for no text.
int GetCommonIndent(const QString& text);
// "// " at the smallest indentation of the lines, so the markers line up.
QStringList CommentLines(const QStringList& lines);
// Takes the "//" after each line's indentation away, with one space after it.
QStringList UncommentLines(const QStringList& lines);
// Every line indented by its LOOP / IF depth, one tab a level; empty lines stay.
QStringList ReformatLines(const QStringList& lines);
// Curly double quotation marks made plain.
QString PlainQuotes(QString text);

// How many lines to drop at the end so at most two blank lines end the list.
int SurplusTrailingBlanks(const QStringList& lines);
// The indent of a line inserted at caret: the tabs of the nearest non-blank line above,
// one more after a LOOP or IF.
QString IndentAbove(const QStringList& lines, int caret);

// LOOP / IF lines count +1, END lines -1; -1 when the count fell below zero anywhere.
// hasBlock tells whether any block line was among them.
int CountBlockBalance(const QList<const CScriptCommand*>& commands, bool* hasBlock = nullptr);
// The last of the lines that close the block started by the first command: the index of
// its END line, or the last index when none closes it.
int BlockEnd(const QList<const CScriptCommand*>& commands);

// The context menu's error items: up to three, the third telling how many more there are.
QStringList ErrorMenuTexts(const QStringList& errors, const QString& prefix, const QString& moreFormat);

} // namespace ScriptLineRules
