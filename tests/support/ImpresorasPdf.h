#pragma once

#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/ServicioImpresoras.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace testsupport {

// One installed printer, "PDF", each of whose print jobs becomes a PDF file of its own in a folder
// (1.pdf, 2.pdf ...). Installs itself for its lifetime.
class ImpresorasPdf : public platform::printer::ServicioImpresoras {
public:
    explicit ImpresorasPdf(QString carpeta) : m_carpeta(std::move(carpeta)) {
        platform::printer::setImpresoras(this);
    }
    ~ImpresorasPdf() override { platform::printer::setImpresoras(nullptr); }
    ImpresorasPdf(const ImpresorasPdf &) = delete;
    ImpresorasPdf &operator=(const ImpresorasPdf &) = delete;

    QStringList instaladas() override { return {QStringLiteral("PDF")}; }
    QString predeterminada() override { return QStringLiteral("PDF"); }
    std::unique_ptr<platform::printer::Impresora> abrir(const QString &) override {
        m_archivos << QDir(m_carpeta).filePath(QString::number(m_archivos.size() + 1) +
                                               QStringLiteral(".pdf"));
        return platform::printer::ImpresoraQt::ArchivoPdf(m_archivos.last());
    }
    std::unique_ptr<platform::printer::Impresora> abrirVistaPrevia(const QString &titulo) override {
        return platform::printer::ImpresoraQt::VistaPrevia(titulo);
    }
    // The files of the jobs opened so far, in order.
    const QStringList &archivos() const { return m_archivos; }

    // The text of a PDF file as pdftotext reads it, pages apart by form feeds; empty when poppler's
    // tools are missing or fail.
    static QString texto(const QString &pdf) {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) return {};
        QProcess proceso;
        proceso.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!proceso.waitForFinished(30000) || proceso.exitCode() != 0) return {};
        return QString::fromUtf8(proceso.readAllStandardOutput());
    }

    // The words of a PDF with their boxes, as pdftotext -bbox gives them; empty without poppler's
    // tools.
    static QStringList palabras(const QString &pdf) {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) return {};
        QProcess proceso;
        proceso.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        if (!proceso.waitForFinished(30000)) return {};
        QStringList r;
        for (const QString &linea : QString::fromUtf8(proceso.readAllStandardOutput()).split('\n'))
            if (linea.trimmed().startsWith(QStringLiteral("<word"))) r << linea.trimmed();
        return r;
    }

    // The fonts a PDF file draws with, as pdffonts names them without their subset prefix
    // ("LiberationMono-Bold"), sorted, each once; empty when poppler's tools are missing or fail.
    static QStringList fuentes(const QString &pdf) {
        const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
        if (pdffonts.isEmpty()) return {};
        QProcess proceso;
        proceso.start(pdffonts, {pdf});
        if (!proceso.waitForFinished(30000) || proceso.exitCode() != 0) return {};
        QStringList nombres;
        const QStringList lineas =
            QString::fromUtf8(proceso.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &linea : lineas.mid(2)) {
            const QString nombre = linea.section(QLatin1Char(' '), 0, 0);
            if (!nombre.isEmpty()) nombres << nombre.mid(nombre.indexOf(QLatin1Char('+')) + 1);
        }
        nombres.sort();
        nombres.removeDuplicates();
        return nombres;
    }

private:
    QString m_carpeta;
    QStringList m_archivos;
};

}  // namespace testsupport
