/*
 * Supplies the default printer selection, which passes the name to QPrinter.
 */
#include "PrinterSystem.h"

#include <QPrinter>

void IPrinterSystem::SelectPrinter(QPrinter& printer, const QString& printerName) const {
    printer.setPrinterName(printerName);
}
