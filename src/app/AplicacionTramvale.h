#pragma once

#include <QApplication>

// The program's application object: an exception that escapes an event handler is caught here,
// logged and shown, and the program goes on instead of ending without a word.
class AplicacionTramvale : public QApplication {
    Q_OBJECT
public:
    AplicacionTramvale(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
