// Reads outside bytes as "prnsetup.dat"; whatever is accepted must save and
// read back the same.
#include "PrinterSettingsFile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    CPrinterSetup setup;
    if (!CPrinterSettingsFile::Read(buffer, setup)) return 0;
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    CPrinterSettingsFile::Write(out, setup);
    out.close();
    out.open(QIODevice::ReadOnly);
    CPrinterSetup back;
    if (!CPrinterSettingsFile::Read(out, back) || !(back == setup)) std::abort();
    return 0;
}
