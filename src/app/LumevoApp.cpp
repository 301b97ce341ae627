/*
 * Keeps a global pointer to the application constructed last, which AfxGetApp returns; it is null
 * before that and after its destruction.
 */
#include "LumevoApp.h"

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
}

CLumevoApp::~CLumevoApp() {
    if (g_app == this) g_app = nullptr;
}
