#include "data/LecturasFijas.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"

namespace data {

namespace {

// The object of the run on this thread, if any.
thread_local LecturasFijas *g_actual = nullptr;
thread_local std::uint64_t g_vigencias = 0;

}  // namespace

FilasLeidas::FilasLeidas(platform::db::Recordset &rs) {
    const int n = rs.fieldCount();
    m_nombres.reserve(n);
    for (int i = 0; i < n; ++i) m_nombres << rs.field(i).name();
    for (int i = n; i-- > 0;) {
        m_porNombre.insert(m_nombres[i], i);
        m_porNombre.insert(m_nombres[i].toLower(), i);
    }
    if (rs.BOF() && rs.EOF_()) return;
    rs.moveFirst();
    for (; !rs.EOF_(); rs.moveNext()) {
        for (int i = 0; i < n; ++i) m_valores.push_back(rs.field(i).value());
        ++m_filas;
    }
}

QVariant FilasLeidas::valor(int fila, int columna) const {
    if (columna < 0 || columna >= columnas())
        throw platform::VbError(platform::db::ErrorCode::ItemNotFound,
                                QString::fromUtf8(platform::db::ErrorCode::ItemNotFoundText));
    if (fila < 0 || fila >= m_filas)
        throw platform::VbError(platform::db::ErrorCode::NoCurrentRecord,
                                QString::fromUtf8(platform::db::ErrorCode::NoCurrentRecordText));
    return m_valores[size_t(fila) * size_t(columnas()) + size_t(columna)];
}

QVariant FilasLeidas::valor(int fila, const QString &columna) const {
    auto it = m_porNombre.constFind(columna);
    if (it == m_porNombre.constEnd()) it = m_porNombre.constFind(columna.toLower());
    return valor(fila, it == m_porNombre.constEnd() ? -1 : *it);
}

// The texts of the reads a voucher asks for run to hundreds of characters and differ mostly in
// the values near their end: the key is hashed by its length, its start and its end, and told
// from another of the same hash by the whole text.
size_t qHash(const LecturasFijas::Clave &clave, size_t seed) noexcept {
    constexpr qsizetype kInicio = 16, kFinal = 48;
    const QStringView texto(clave.sql);
    if (texto.size() <= kInicio + kFinal) return qHashMulti(seed, clave.conexion, texto);
    return qHashMulti(seed, clave.conexion, texto.size(), texto.first(kInicio), texto.last(kFinal));
}

LecturasFijas::LecturasFijas() {
    if (g_actual) return;
    g_actual = this;
    m_activa = true;
    m_vigencia = ++g_vigencias;
}

LecturasFijas::~LecturasFijas() {
    if (m_activa) g_actual = nullptr;
}

std::shared_ptr<const FilasLeidas> LecturasFijas::leer(platform::db::Connection &conexion,
                                                       const QString &sql) {
    const auto leerAhora = [&] {
        platform::db::Recordset rs;
        rs.open(sql, conexion, platform::db::CursorType::Static, platform::db::LockType::ReadOnly);
        return std::make_shared<const FilasLeidas>(rs);
    };
    if (!g_actual) return leerAhora();
    const Clave clave{&conexion, sql};
    auto it = g_actual->m_leidas.constFind(clave);
    if (it != g_actual->m_leidas.constEnd()) return *it;
    auto filas = leerAhora();  // a failure leaves nothing kept
    g_actual->m_leidas.insert(clave, filas);
    return filas;
}

void LecturasFijas::olvidar() {
    if (!g_actual) return;
    g_actual->m_leidas.clear();
    g_actual->m_vigencia = ++g_vigencias;
}

std::uint64_t LecturasFijas::vigencia() {
    return g_actual ? g_actual->m_vigencia : 0;
}

bool LecturasFijas::activa() {
    return g_actual != nullptr;
}

}  // namespace data
