#pragma once
#include "PrinterSettingsFile.h"

#include <QMarginsF>
#include <QStringList>
#include <optional>

class QPrinter;

// The printers of the system, behind an interface so that the printer
// settings can be tested on a machine without printers.
class IPrinterSystem {
public:
    virtual ~IPrinterSystem() = default;
    virtual QStringList printerNames() const = 0;
    // Empty when the system has no default printer.
    virtual QString defaultPrinterName() const = 0;
    // The printer's own defaults; none when the printer is unknown.
    virtual std::optional<CPrinterSetup> defaultSetup(const QString& printerName) const = 0;
    // The margins the printer cannot print on, in millimetres, for the
    // paper and orientation of the setup; none when the printer is unknown.
    virtual std::optional<QMarginsF> unprintableMargins(const CPrinterSetup& setup) const = 0;
    // Makes the job print on the named printer.
    virtual void SelectPrinter(QPrinter& printer, const QString& printerName) const;
};
