#pragma once

#include "platform/report/CrystalReport.h"

#include <QWidget>

// The window that holds an older report control; never shown. The report window clears its
// request together with its own.
class CR46 : public QWidget {
    Q_OBJECT
public:
    static CR46 &Instancia();
    CR46();

    platform::report::CrystalReport cr;

    // Formulas take two apostrophes, data files, sort fields and section formats go empty, at every
    // index.
    void InitCrystal();
};
