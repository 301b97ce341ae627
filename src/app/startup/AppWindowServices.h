#pragma once
#include "FileDialogService.h"
#include "MessageBoxService.h"

// The real, widget-based message boxes and file dialogs the program installs at start-up.
class WidgetMessageBox : public IMessageBoxService {
public:
    int show(const MessageRequest& request) override;
};

// The extension of a save dialog's name filter ("DOC" of "Word Documents (*.DOC)"),
// added to a name typed without one; empty for "*.*".
QString SaveDialogSuffix(const QString& nameFilter);

class WidgetFileDialog : public IFileDialogService {
public:
    QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString getExistingDirectory(const QString& caption, const QString& dir) override;
};
