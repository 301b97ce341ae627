/*
 * Answers questions about installed printers through QPrinterInfo and converts between QPrinter
 * and CPrinterSetup. Printers are passed around by name, so a query for one printer looks it up
 * anew, and a name that matches none gives an empty optional. Both of those queries work on a
 * temporary QPrinter: defaultSetup reads it out with SetupFromPrinter, while unprintableMargins
 * first writes the setup into it with ApplySetup.
 */
#include "QtPrinterSystem.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

QStringList CQtPrinterSystem::printerNames() const {
    return QPrinterInfo::availablePrinterNames();
}

QString CQtPrinterSystem::defaultPrinterName() const {
    return QPrinterInfo::defaultPrinterName();
}

std::optional<CPrinterSetup> CQtPrinterSystem::defaultSetup(const QString& printerName) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    return SetupFromPrinter(printer);
}

std::optional<QMarginsF> CQtPrinterSystem::unprintableMargins(const CPrinterSetup& setup) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(setup.printerName);
    if (info.isNull()) return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    // The setup goes in before the layout is read, since the minimum margins can differ with the
    // paper.
    ApplySetup(setup, printer);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

CPrinterSetup CQtPrinterSystem::SetupFromPrinter(const QPrinter& printer) {
    CPrinterSetup setup;
    QPageLayout layout = printer.pageLayout();
    // margins() answers in the layout's current units, so the switch to millimetres has to come
    // first.
    layout.setUnits(QPageLayout::Millimeter);
    setup.printerName = printer.printerName();
    if (layout.pageSize().isValid()) setup.pageSize = layout.pageSize();
    setup.orientation =
        layout.orientation() == QPageLayout::Landscape ? CPrinterSetup::landscape : CPrinterSetup::portrait;
    // Clamped before narrowing, so the cast cannot wrap: 40000 copies become 9999, not a negative
    // qint16.
    setup.copies = qint16(qBound(1, printer.copyCount(), 9999));
    setup.marginsMm = layout.margins();
    return setup;
}

void CQtPrinterSystem::ApplySetup(const CPrinterSetup& setup, QPrinter& printer) {
    if (!setup.printerName.isEmpty()) printer.setPrinterName(setup.printerName);
    printer.setPageSize(setup.pageSize);
    printer.setPageOrientation(setup.orientation == CPrinterSetup::landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
    printer.setCopyCount(setup.copies);
    // Set last, because Qt checks margins against the page size and orientation in force.
    printer.setPageMargins(setup.marginsMm, QPageLayout::Millimeter);
}
