#pragma once

#include <QDate>
#include <QString>
#include <chrono>
#include <map>

namespace platform::db {
class Connection;
}

// Stands in for the program that obtains the electronic invoices' authorisation codes: it finds
// the vouchers whose CAE reads "FACTELEC" and, once each has waited the delay, writes a
// 14-digit code and its expiry over the mark.
namespace autorizador {

using Reloj = std::chrono::steady_clock;

// The mark the generation run leaves for the authoriser.
inline const QString kMarcaCae = QStringLiteral("FACTELEC");
// Days a code stays valid after it is given.
constexpr int kDiasVencimiento = 10;

// A code of 14 digits, distinct for every voucher of a day.
QString CodigoCae(long long nroInterno, const QDate &dia);

class AutorizadorCae {
public:
    AutorizadorCae(platform::db::Connection &base, std::chrono::milliseconds demora);

    // One look at the database: notes the newly marked vouchers and authorises those marked for
    // at least the delay. Returns how many it authorised.
    int Pasada(Reloj::time_point ahora, const QDate &hoy);

private:
    platform::db::Connection &m_base;
    std::chrono::milliseconds m_demora;
    std::map<long long, Reloj::time_point> m_vistos;
};

}  // namespace autorizador
