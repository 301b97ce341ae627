#pragma once
#include "ConfirmTalkDetails.h"

// Asks whether the next home exchange has been confirmed. The schedule
// supplies the real dialog; the application object only knows this face.
class IExchangeConfirmDialog {
public:
    virtual ~IExchangeConfirmDialog() = default;
    // Shows the details modally; IDYES, IDNO or IDCANCEL. The details stay
    // valid until the call returns.
    virtual int ConfirmTalk(const CConfirmTalkDetails& details) = 0;
};
