#include "mainwindow/frmMain.h"

#include "common/fnGeneralesADO.h"
#include "common/mMainTramvaleInterfaz.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

frmMain *g_instancia = nullptr;

constexpr int kModuloDespachos = 61;
constexpr int kPaneles = 3;

// The logo is drawn, not shipped as a picture file.
QPixmap dibujarLogo() {
    QPixmap pixmap(97, 69);  // 1452 x 1032 twips
    pixmap.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter p(&pixmap);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(11);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Tramvale"));
    return pixmap;
}

}  // namespace

frmMain &frmMain::Instancia() {
    if (!g_instancia) {
        g_instancia = new frmMain();
        mMainTramvale::EstablecerBarraEstado(
            [](int panel, const QString &texto) { g_instancia->SetPanelText(panel, texto); });
        g_instancia->Form_Load();
    }
    return *g_instancia;
}

bool frmMain::Existe() {
    return g_instancia != nullptr;
}

void frmMain::Destruir() {
    mMainTramvale::EstablecerBarraEstado(nullptr);
    delete g_instancia;
    g_instancia = nullptr;
}

frmMain::frmMain() {
    setObjectName(QStringLiteral("frmMain"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    chkAfectaStock = new QCheckBox(QStringLiteral("Afecta Stock"), central);
    chkAfectaStock->setObjectName(QStringLiteral("chkAfectaStock"));
    cboDirecciones = new QComboBox(central);
    cboDirecciones->setObjectName(QStringLiteral("cboDirecciones"));
    layout->addWidget(chkAfectaStock);
    layout->addWidget(cboDirecciones);
    layout->addStretch();
    setCentralWidget(central);

    // Kept outside the visible area: other windows copy their pictures.
    imgLogo = new QLabel(this);
    imgLogo->setPixmap(dibujarLogo());
    imgLogo->setGeometry(-200, -200, 97, 69);
    imgOkM = new QLabel(this);
    imgOkM->setPixmap(style()->standardIcon(QStyle::SP_DialogOkButton).pixmap(32, 26));
    imgOkM->hide();
    imgOK = new QLabel(this);
    imgOK->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    imgOK->hide();

    StatusBar1 = new QStatusBar(this);
    for (int i = 0; i < kPaneles; ++i) {
        auto *panel = new QLabel(StatusBar1);
        m_paneles << panel;
        StatusBar1->addWidget(panel, i == 0 ? 1 : 0);
    }
    setStatusBar(StatusBar1);
    resize(900, 640);
}

void frmMain::agregarAlTitulo(QCheckBox *check, const QString &texto) {
    if (!check->text().contains(texto)) check->setText(check->text() + texto);
}

void frmMain::Form_Load() {
    auto &sesion = mMainTramvale::Sesion();
    sesion.ModulosActivos.set(kModuloDespachos, true);
    agregarAlTitulo(chkAfectaStock, QStringLiteral(" (El comp. destino debe ser Remito o Factura)"));
    if (sesion.ModulosActivos[kModuloDespachos])
        agregarAlTitulo(chkAfectaStock, QStringLiteral(" (siempre afecta porque maneja Despachos)"));
}

bool frmMain::VerificarParametros() {
    auto &sesion = mMainTramvale::Sesion();
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT CodEmpresa, Nombre FROM Empresas WHERE Referencia <= 0"),
            *sesion.ConexionPrincipal);
    bool ok = true;
    static const QStringList kLetras = {
        QStringLiteral("EmpresaLetra"), QStringLiteral("EmpresaLetraNoInscripto"),
        QStringLiteral("EmpresaLetraExento"), QStringLiteral("EmpresaLetraMonotributo")};
    for (; !rs.EOF_(); rs.moveNext()) {
        const long empresa = rs["CodEmpresa"].value().toLongLong();
        bool completas = true;
        for (const QString &opcion : kLetras)
            if (fnGeneralesADO::GetOption(opcion, empresa, mMainTramvale::SinCondicion).isEmpty())
                completas = false;
        if (completas) continue;
        ok = false;
        mMainTramvale::MsgBoxTraducido(
            QStringLiteral("Verifique las letras definidas para cada tipo de IVA para la empresa ") +
                rs["Nombre"].value().toString() +
                QStringLiteral(
                    " en Parametros Generales. Si no estan definidas puede traer inconvenientes en el "
                    "calculo de la Letra Automatico de acuerdo el IVA del Cliente"),
            platform::MsgStyle::Exclamation, QString());
    }
    return ok;
}

void frmMain::SetPanelText(int panel, const QString &texto) {
    if (panel < 1 || panel > m_paneles.size()) return;
    m_paneles[panel - 1]->setText(texto);
    StatusBar1->repaint();
}

QString frmMain::PanelText(int panel) const {
    if (panel < 1 || panel > m_paneles.size()) return QString();
    return m_paneles[panel - 1]->text();
}
