/*
 * Takes interface texts from the application object, or else from a built-in table.
 */
#include "UiText.h"

#include "LumevoApp.h"
#include "StringTable.h"

QString LoadUiString(int id) {
    if (const CLumevoApp* app = AfxGetApp()) return app->LoadString(id);
    static const CStringTable builtIn;
    return builtIn.Load(id);
}
