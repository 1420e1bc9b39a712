#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace platform::db {
class Connection;
}

// The Opciones rows of one save, each read once. While an object of this lives on the stack of a
// save, fnGeneralesADO::GetOption answers every option of a row from one read of the whole row,
// taken on first use; other code keeps calling GetOption as before. It lives for one save, or for
// the groups of a generation run: other copies change the options between saves. An inner object
// leaves the rows to the outer one.
// SetOption drops what was read.
class OpcionesLeidas {
public:
    OpcionesLeidas();
    ~OpcionesLeidas();
    OpcionesLeidas(const OpcionesLeidas &) = delete;
    OpcionesLeidas &operator=(const OpcionesLeidas &) = delete;

    // The option as GetOption gives it, from the row of `condicion` (the statement's WHERE) on that
    // connection. Nothing without an object alive, when the row cannot be read whole, when there is
    // no row, or when the row has no such column: GetOption then reads the option on its own, with
    // its own failure message.
    static std::optional<QString> valor(platform::db::Connection &conexion, const QString &opcion,
                                        const QString &condicion);
    // Forgets every row read (an option was written).
    static void olvidar();

private:
    // A column's name, compared and hashed without regard to case.
    struct Nombre {
        QString texto;
        friend bool operator==(const Nombre &a, const Nombre &b) {
            return a.texto.compare(b.texto, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(const Nombre &nombre, size_t seed) {
            size_t h = seed;
            // A row has some forty columns, hashed at each read: ASCII letters fold here.
            for (const QChar c : nombre.texto) {
                const char16_t u = c.unicode();
                h = h * 31 + (u >= 128 ? c.toCaseFolded().unicode() : u >= u'A' && u <= u'Z' ? u | 0x20 : u);
            }
            return h;
        }
    };
    struct Columna {
        QVariant valor;
        std::optional<QString> texto;  // as GetOption gives it, made on first use
    };
    struct Fila {
        bool usable = false;
        QHash<Nombre, Columna> columnas;
    };
    QHash<std::pair<const platform::db::Connection *, QString>, Fila> m_filas;  // by condition
    bool m_activa = false;
};
