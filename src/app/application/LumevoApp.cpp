#include "LumevoApp.h"

#include "DateFormatter.h"
#include "FormatUtility.h"

#include <QLocale>

namespace {
CLumevoApp* g_app = nullptr;
}

CLumevoApp* AfxGetApp() {
    return g_app;
}

CLumevoApp::CLumevoApp()
    : m_settings(std::make_unique<CSettingsStore>()), m_strings(std::make_unique<CStringTable>()),
      m_runtimeLocale(std::make_unique<QLocale>()) {
    g_app = this;
    // User date formats pass the filter before they become date pictures.
    CDateFormatter::SetDateFormatFilter(&CFormatUtility::ValidateDateFormat);
    // Values read from a record set are kept no longer than the record set.
    CRecordset::SetDestroyedHandler([](quint64 serial) {
        if (g_app) g_app->m_recordsetValues.remove(serial);
    });
}

CLumevoApp::~CLumevoApp() {
    if (g_app == this) {
        g_app = nullptr;
        CRecordset::SetDestroyedHandler(nullptr);
    }
}
