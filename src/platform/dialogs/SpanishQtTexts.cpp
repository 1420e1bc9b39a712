#include "platform/dialogs/SpanishQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

QTranslator *installSpanishQtTexts() {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) return nullptr;
    auto *traductor = new QTranslator(app);
    if (!traductor->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return nullptr;
    }
    QCoreApplication::installTranslator(traductor);
    return traductor;
}

}  // namespace platform
