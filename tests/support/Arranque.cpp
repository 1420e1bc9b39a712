/*
 * Runs mMainTramvale::Main inside a test and turns its ways out into a value: a plain return gives
 * nullopt, ProgramEnded its code, and VbError a recorded failure with -1.
 */
#include "support/Arranque.h"

#include "app/mMainTramvale.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/basRegional.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <memory>

namespace testsupport {

void relojQueCorre() {
    auto segundos = std::make_shared<qint64>(0);
    const QDateTime base(QDate(2024, 3, 5), QTime(9, 0));
    // Copies of the lambda share one counter through the shared_ptr, which outlives this call:
    // readings give 9:00:00, then 9:00:01.
    platform::Clock::setSource([segundos, base] { return base.addSecs((*segundos)++); });
}

void ponerRegionalArgentina() {
    QString sinTexto;
    basRegional::ConfigurarRegional(sinTexto);
}

std::optional<int> correrMain() {
    try {
        mMainTramvale::Main();
        return std::nullopt;
    } catch (const platform::ProgramEnded &e) {
        return e.code();
    } catch (const platform::VbError &e) {
        ADD_FAILURE() << "start-up let an error through: " << e.number() << " "
                      << e.description().toStdString();
        return -1;
    }
}

}  // namespace testsupport
