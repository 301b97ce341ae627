#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>

// Acts on the dialog of that class once it runs modally; one left open is cancelled.
template <typename Dialog> void whenShown(std::function<void(Dialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}
