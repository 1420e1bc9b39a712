/*
 * Builds the print dialog from a PrintRequest and reads what the user set back as a PrintChoice.
 * The controls themselves hold the state: the combo's index decides whether the file box is
 * enabled, and eleccion() reads that to tell a PDF print from a printer one. The PDF entry must
 * therefore stay last in the combo, and the choice must be read while the dialog still exists.
 */
#include "platform/dialogs/DialogoImprimir.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr int kMaximoCopias = 999;

QSpinBox *numero(QWidget *padre, const char *nombre, int maximo) {
    auto *caja = new QSpinBox(padre);
    caja->setObjectName(QLatin1String(nombre));
    // The upper end is never below 1, so the range stays valid, and the box itself keeps its value
    // within it.
    caja->setRange(1, std::max(1, maximo));
    return caja;
}

}  // namespace

DialogoImprimir::DialogoImprimir(const PrintRequest &pedido, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DialogoImprimir"));
    setWindowTitle(QStringLiteral("Imprimir"));
    impresora = new QComboBox(this);
    impresora->setObjectName(QStringLiteral("impresora"));
    impresora->addItems(pedido.printers);
    impresora->addItem(kArchivoPdf);
    // The printer offered, when the listing has it; else none, and nothing prints until the user
    // chooses: a file or a printer nobody chose would take the documents where nobody looks.
    impresora->setPlaceholderText(QStringLiteral("Elija una impresora"));
    // indexOf gives -1 for a printer not listed, the same index as no choice. It is set even then,
    // because filling the empty combo had already selected its first entry. With printers A and B
    // and B offered, the index is 1, and the PDF entry is 2.
    impresora->setCurrentIndex(pedido.printer.isEmpty() ? -1 : pedido.printers.indexOf(pedido.printer));
    archivo = new QLineEdit(pedido.proposedFile, this);
    archivo->setObjectName(QStringLiteral("archivo"));
    copias = numero(this, "copias", kMaximoCopias);

    // With 12 pages both boxes go up to 12 and the range starts as 1 to 12. With the count unknown
    // they go up to 999 and it starts as 1 to 1.
    const int paginas = pedido.pages > 0 ? pedido.pages : kMaximoCopias;
    todas = new QRadioButton(QStringLiteral("Todas"), this);
    todas->setObjectName(QStringLiteral("todas"));
    todas->setChecked(true);
    rango = new QRadioButton(QStringLiteral("Páginas"), this);
    rango->setObjectName(QStringLiteral("rango"));
    desde = numero(this, "desde", paginas);
    hasta = numero(this, "hasta", paginas);
    hasta->setValue(pedido.pages > 0 ? pedido.pages : 1);
    auto *grupoPaginas = new QGroupBox(QStringLiteral("Intervalo de impresión"), this);
    auto *filaRango = new QHBoxLayout;
    filaRango->addWidget(rango);
    filaRango->addWidget(desde);
    filaRango->addWidget(new QLabel(QStringLiteral("a"), this));
    filaRango->addWidget(hasta);
    filaRango->addStretch();
    // The layouts make both radio buttons children of the group box, and as siblings they exclude
    // each other: checking one clears the other.
    auto *capasPaginas = new QVBoxLayout(grupoPaginas);
    capasPaginas->addWidget(todas);
    capasPaginas->addLayout(filaRango);
    const auto rangoActivo = [this] {
        desde->setEnabled(rango->isChecked());
        hasta->setEnabled(rango->isChecked());
    };
    connect(rango, &QRadioButton::toggled, this, rangoActivo);
    // `toggled` comes only on a change, so the starting state, with the range boxes off, has to be
    // set by hand.
    rangoActivo();

    auto *formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Impresora:"), impresora);
    formulario->addRow(QStringLiteral("Archivo:"), archivo);
    formulario->addRow(QStringLiteral("Copias:"), copias);

    auto *botones = new QDialogButtonBox(this);
    imprimir = botones->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::AcceptRole);
    imprimir->setObjectName(QStringLiteral("imprimir"));
    imprimir->setDefault(true);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *capas = new QVBoxLayout(this);
    if (!pedido.note.isEmpty()) {
        auto *aviso = new QLabel(pedido.note, this);
        aviso->setObjectName(QStringLiteral("aviso"));
        aviso->setWordWrap(true);
        capas->addWidget(aviso);
    }
    capas->addLayout(formulario);
    capas->addWidget(grupoPaginas);
    capas->addStretch();
    capas->addWidget(botones);
    connect(impresora, &QComboBox::currentIndexChanged, this, &DialogoImprimir::elegirImpresora);
    connect(archivo, &QLineEdit::textChanged, this, &DialogoImprimir::elegirImpresora);
    // The index and the file name were set before the connections existed, so the first check is
    // made here. It needs `imprimir`, which is why it comes after the buttons.
    elegirImpresora();
    setMinimumWidth(480);
}

void DialogoImprimir::elegirImpresora() {
    const int elegida = impresora->currentIndex();
    // The PDF entry makes the count at least 1, so an index of -1 never matches. With two printers
    // the count is 3 and index 2 is the file.
    archivo->setEnabled(elegida == impresora->count() - 1);
    // A file print needs the file's name.
    imprimir->setEnabled(elegida >= 0 && (!archivo->isEnabled() || !archivo->text().trimmed().isEmpty()));
}

// After an accept through the button, either `file` or `printer` is set and the other is empty,
// since the button is off while nothing is chosen or the file lacks a name.
PrintChoice DialogoImprimir::eleccion() const {
    PrintChoice e;
    if (archivo->isEnabled())
        e.file = archivo->text().trimmed();
    else
        e.printer = impresora->currentText();
    e.copies = copias->value();
    if (rango->isChecked()) {
        // A range given backwards is turned round: 8 to 3 prints 3 to 8. With "Todas" checked both
        // ends stay 0.
        e.fromPage = std::min(desde->value(), hasta->value());
        e.toPage = std::max(desde->value(), hasta->value());
    }
    return e;
}

}  // namespace platform
