#include "platform/dialogs/SpanishQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace platform {

namespace {

// Qt's Spanish is Spain's: where Argentina says a thing otherwise, its word is given.
class TextosDeArgentina : public QTranslator {
public:
    explicit TextosDeArgentina(QObject *parent) : QTranslator(parent) {}

    bool cargar() {
        return m_espana.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override {
        return argentino(m_espana.translate(context, sourceText, disambiguation, n));
    }

    bool isEmpty() const override { return m_espana.isEmpty(); }

private:
    // "fichero" is a file only in Spain; "archivo" has its gender and number, so the sentence stands.
    static QString argentino(QString texto) {
        static const QRegularExpression fichero(QStringLiteral("\\b([Ff])ichero"));
        for (QRegularExpressionMatch m = fichero.match(texto); m.hasMatch(); m = fichero.match(texto)) {
            const bool mayuscula = m.captured(1) == QLatin1String("F");
            texto.replace(m.capturedStart(), m.capturedLength(),
                          mayuscula ? QStringLiteral("Archivo") : QStringLiteral("archivo"));
        }
        return texto;
    }

    QTranslator m_espana;
};

}  // namespace

QTranslator *installSpanishQtTexts() {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) return nullptr;
    auto *traductor = new TextosDeArgentina(app);
    if (!traductor->cargar()) {
        delete traductor;
        return nullptr;
    }
    QCoreApplication::installTranslator(traductor);
    return traductor;
}

}  // namespace platform
