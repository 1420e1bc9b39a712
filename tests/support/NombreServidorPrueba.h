#pragma once

#include "support/ServidorIppPrueba.h"

#include <QByteArray>
#include <memory>

namespace testsupport {

// A name of the test's own for a test print server: for the calling thread's library the server is
// that name, which the program's lookup of names turns into the server's socket. Its lookup can be
// made to hang, as a resolver that never answers does. The program's lookup is put back at the end.
class NombreServidorPrueba {
public:
    explicit NombreServidorPrueba(const ServidorIppPrueba &servidor);
    ~NombreServidorPrueba();
    NombreServidorPrueba(const NombreServidorPrueba &) = delete;
    NombreServidorPrueba &operator=(const NombreServidorPrueba &) = delete;

    // From now on a lookup of the name waits until responder().
    void callar();
    // The lookups waiting answer, and the later ones at once.
    void responder();
    // Lookups of the name asked so far.
    int busquedas() const;
    const QByteArray &nombre() const { return m_nombre; }

private:
    struct Estado;
    // Shared with the lookups, which may end after the test.
    std::shared_ptr<Estado> m_estado;
    QByteArray m_nombre;
    QByteArray m_servidorAnterior;
};

}  // namespace testsupport
