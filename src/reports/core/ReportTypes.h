#pragma once
#include <QList>
#include <QString>
#include <functional>

class CArchive;
class CLumevoApp;
class CLumevoDoc;
class CLumevoView;
class CReportSetup;
class CReportSetupPage;
class QPainter;

// The pieces through which one report type plugs into the wizard, the document
// the grid view and the report file. The exports join them when those are there.
struct CReportTypeInfo {
    int type = -1;
    // The default report name, and the type's name in the wizard.
    int nameId = 0;
    // A new setup page for the wizard; its CreateSetup makes the setup record.
    std::function<CReportSetupPage*(CLumevoApp&)> makeSetupPage;
    // Replaces the document's rows from the database.
    std::function<void(CLumevoDoc&, CReportSetup*)> load;
    std::function<void(CLumevoDoc&)> clearRows;
    // Optional: brings the setup record up to date before a live report reloads.
    std::function<void(CReportSetup*)> beforeRefresh;
    // The type's payload in a report file, after the version and the type: read into the
    // document when the archive loads, written from it when it stores. A type without one
    // cannot be read from a file.
    std::function<void(CLumevoDoc&, CArchive&)> serialize;
    // Rebuilds the view's grid from the document's rows.
    std::function<void(CLumevoView&)> fillGrid;
    // Optional: the title printed in the page header.
    std::function<QString(const CReportSetup*)> printTitle;
    // Optional: whether the report prints incompletely on a portrait page.
    std::function<bool(const CReportSetup*)> needsLandscape;
    // Optional: whether the view draws the rows as slips, four to a page, instead of a grid,
    // and how it draws the slips of one printed page, or with page 0 all of them on screen.
    std::function<bool(const CReportSetup*)> slipsMode;
    std::function<void(CLumevoView&, QPainter&, int page)> drawSlips;
    // A report named by its setup page, which may be created without rows.
    bool namedBySetup = false;
};

// The report types that have landed, in type order.
class CReportTypeTable {
public:
    static CReportTypeTable Standard();

    void Add(CReportTypeInfo info);
    // Null for a type that is not there.
    const CReportTypeInfo* Find(int type) const;
    const QList<CReportTypeInfo>& Types() const { return m_types; }

private:
    QList<CReportTypeInfo> m_types;
};
