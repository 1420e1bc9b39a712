#pragma once

#include <QString>

namespace basVornCommon {

// Hands one message with files attached (paths joined by ";;") to the machine's mail system;
// true when it took it. Empty entries of the list are skipped; files that do not exist are left
// out and named to the user once the message is handed over. One more attempt when the first
// fails as busy (32050); any other failure is false, with the failure left in the error state for
// the caller to report.
bool EnviarCorreoMAPI(QString &Destinatario, QString &Asunto, QString &Texto, QString &Adjuntos);

}  // namespace basVornCommon
