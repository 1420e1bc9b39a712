#pragma once

#include "common/ConsultasFixture.h"

#include <QComboBox>
#include <QStringList>

namespace selectorestest {

// The items of a list as "text=value", in order.
inline QStringList Items(const QComboBox *lista) {
    QStringList items;
    for (int i = 0; i < lista->count(); ++i)
        items << lista->itemText(i) + QLatin1Char('=') + lista->itemData(i).toString();
    return items;
}

// A family database of the test's own in company 1, branch 1, with the rows each test writes.
class SelectoresTest : public consultastest::ConsultasTest {
protected:
    void SetUp() override {
        ConsultasTest::SetUp();
        sesion.ArmarFiltroEmpresa();
        sesion.ArmarFiltroEmpresaSucursal();
    }
};

// The same on SQLite and on the MySQL test server.
class SelectoresAmbasBases : public consultastest::ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        if (IsSkipped()) return;
        sesion.ArmarFiltroEmpresa();
        sesion.ArmarFiltroEmpresaSucursal();
    }
};

}  // namespace selectorestest
