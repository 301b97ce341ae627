#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// The listing of a script's text on paper: a caption over every page, the date and the
// page number under it, each line word-wrapped within the margins and never split
// across pages unless it is taller than a whole page.
class CScriptPrintLayout {
public:
    // Rows of one line that go on one page.
    struct Slice {
        int line = 0;
        int firstRow = 0;
        int rows = 0;
        bool operator==(const Slice&) const = default;
    };
    using Page = QList<Slice>;

    // Lines go whole onto the page they fit; one that does not starts the next page. A line
    // taller than a page is cut into page-sized slices on the pages that follow.
    static QList<Page> Paginate(const QList<int>& rowsPerLine, int rowsPerPage);

    // Prints the lines on the device, which must be at the start of its first page. False
    // when a page could not be begun.
    static bool Print(QPagedPaintDevice& device, const QStringList& lines, const QString& caption,
                      const QDateTime& printedAt);
};
