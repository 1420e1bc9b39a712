#pragma once

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The first page of a PDF file as poppler's pdftoppm draws it, at 72 dots per inch (a dot is 20
// twips), for a test to look at where the ink is.
class PaginaPdf {
public:
    static constexpr int kPuntosPorPulgada = 72;

    static bool disponible() { return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(); }

    // A null picture when pdftoppm is missing or fails.
    static QImage leer(const QString &pdf) {
        QTemporaryDir dir;
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty() || !dir.isValid()) return {};
        QProcess proceso;
        proceso.start(pdftoppm,
                      {QStringLiteral("-r"), QString::number(kPuntosPorPulgada), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("pagina"))});
        if (!proceso.waitForFinished(30000) || proceso.exitCode() != 0) return {};
        return QImage(dir.filePath(QStringLiteral("pagina.png")));
    }

    // Whether a rectangle of the page, given in twips, holds any dark dot.
    static bool hayTinta(const QImage &pagina, int x, int y, int ancho, int alto) {
        for (int py = y / 20; py < (y + alto) / 20; ++py)
            for (int px = x / 20; px < (x + ancho) / 20; ++px)
                if (qGray(pagina.pixel(px, py)) < 128) return true;
        return false;
    }
};

}  // namespace testsupport
