#pragma once
#include <QtGlobal>

// Whether a process with this id still runs (a process of another user counts).
bool IsProcessRunning(qint64 pid);
