#include "support/NombrePropio.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>

namespace testsupport {

namespace {

constexpr int kDigitosResumen = 10;

}  // namespace

QString NombrePropio(const QString &base, int largo) {
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a test (a global fixture), the program's own run is the owner.
    const QByteArray dueno =
        test ? QByteArray(test->test_suite_name()) + '.' + test->name() : QByteArray("fuera de una prueba");
    const QString resumen = QString::fromLatin1(
        QCryptographicHash::hash(dueno, QCryptographicHash::Sha1).toHex().left(kDigitosResumen));
    const QString sufijo = QLatin1Char('_') + resumen;
    if (largo > 0) return base.left(std::max(0, largo - int(sufijo.size()))) + sufijo;
    return base + sufijo;
}

}  // namespace testsupport
