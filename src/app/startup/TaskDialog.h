#pragma once
#include "MessageBoxService.h"

#include <QDialog>

class QLabel;

// The error dialog with a main instruction, the content, an OK button and a
// footer whose links open through the process launcher.
class CTaskDialog : public QDialog {
    Q_OBJECT
public:
    explicit CTaskDialog(const MessageRequest& request, QWidget* parent = nullptr);

private:
    void openLink(const QString& link);
};
