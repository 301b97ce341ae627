#pragma once
#include <QLoggingCategory>

// The run's debug traces; off unless the category is enabled.
Q_DECLARE_LOGGING_CATEGORY(lcScriptRun)
