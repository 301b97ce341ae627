#pragma once
#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

// Calls the action while a modal dialog of that type is up, until it returns true.
template <class Dialog> void WhenModal(QObject* owner, const std::function<bool(Dialog&)>& action) {
    auto* timer = new QTimer(owner);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            dialog && action(*dialog))
            timer->deleteLater();
    });
    timer->start();
}
