#pragma once
#include "PrinterSystem.h"

class QPrinter;

// The system's printers through Qt Print Support.
class CQtPrinterSystem : public IPrinterSystem {
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    std::optional<CPrinterSetup> defaultSetup(const QString& printerName) const override;
    std::optional<QMarginsF> unprintableMargins(const CPrinterSetup& setup) const override;

    // The choice a print or page dialog left in the printer, and back.
    static CPrinterSetup SetupFromPrinter(const QPrinter& printer);
    static void ApplySetup(const CPrinterSetup& setup, QPrinter& printer);
};
