#pragma once
#include <QStringView>

// The C library's atoi on wide text: leading white space, an optional sign,
// decimal digits; 0 without digits. Out-of-range values saturate.
int WideAtoi(QStringView text);
