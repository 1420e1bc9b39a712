#pragma once

#include <QString>
#include <functional>

namespace mMainTramvale {

// The last resort for a failure that nothing else caught: logged with action 3 ("<origin>. <n>
// description") and shown as "Error <n> - <description>". Returns false after such a failure, true
// when `tarea` ran through. Ending the program (platform::ProgramEnded in tests) passes through.
bool AtraparErrorInesperado(const QString &origen, const std::function<void()> &tarea);
// The same for the exception being handled: call it only inside a catch block.
void InformarErrorInesperado(const QString &origen);

}  // namespace mMainTramvale
