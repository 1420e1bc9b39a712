#pragma once

#include <QString>
#include <vector>

namespace testsupport {

// While it lives, every connection this process opens reports each commit it makes to a file in
// write-ahead-log mode: the file and how far the commit had reached the disk when it returned (the
// file's synchronous level: 0 off, 1 normal, 2 full). Connections opened before it report nothing.
class NivelesDeConfirmacion {
public:
    struct Confirmacion {
        QString archivo;
        int nivel;
    };

    NivelesDeConfirmacion();
    ~NivelesDeConfirmacion();
    NivelesDeConfirmacion(const NivelesDeConfirmacion &) = delete;
    NivelesDeConfirmacion &operator=(const NivelesDeConfirmacion &) = delete;

    std::vector<Confirmacion> confirmaciones() const;
};

}  // namespace testsupport
