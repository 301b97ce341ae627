#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QListWidget;

// The order and searches of a sorted list box or combo box: texts compare by the
// user's locale without regard to letter case, an added text goes after those
// equal to it, and the searches ignore letter case. Every sorted list of the
// maintenance pages fills and searches itself through these.
class CSortedList {
public:
    // Negative, zero or positive as a sorts before, with or after b.
    static int Compare(const QString& a, const QString& b);

    // Adds the text in its sorted place; returns its index.
    static int AddString(QListWidget* list, const QString& text, const QVariant& data = {});
    static int AddString(QComboBox* combo, const QString& text, const QVariant& data = {});
    // Adds the texts, each with the data of the same index, in the order AddString one
    // after another gives them. An empty list takes them in one insertion, so that its
    // view lays them out once rather than once a row.
    static void AddStrings(QListWidget* list, const QStringList& texts, const QList<QVariant>& data);

    // The first item after startAfter (-1: from the top), wrapping round, whose text equals
    // the text (FindStringExact) or begins with it (FindString); -1 when there is none.
    static int FindStringExact(const QListWidget* list, const QString& text, int startAfter = -1);
    static int FindStringExact(const QComboBox* combo, const QString& text, int startAfter = -1);
    static int FindString(const QListWidget* list, const QString& prefix, int startAfter = -1);
    static int FindString(const QComboBox* combo, const QString& prefix, int startAfter = -1);

    // Text comparisons of the searches.
    static bool Equal(const QString& a, const QString& b);
    static bool StartsWith(const QString& text, const QString& prefix);

    // A typed name as the statements store it (CLumevoApp::MakeSqlText): without
    // blanks at its ends, unless it is one blank. Duplicate checks compare this form.
    static QString StoredName(const QString& name);
};
