#pragma once
#include <QString>

// A string-table text in the interface language; the built-in English when
// there is no application object (a control made before start-up or in a test).
QString LoadUiString(int id);
