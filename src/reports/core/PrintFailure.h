#pragma once

class CLumevoApp;
class QPrinter;

// Says why the printer would not take the job: a file that cannot be made, or the printer itself.
void ShowPrintFailure(CLumevoApp& app, const QPrinter& printer);
