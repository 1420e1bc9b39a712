#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// An error that reaches the caller: carries the number and description the system tests.
class VbError : public std::runtime_error {
public:
    VbError(long number, const QString &description);
    long number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    long m_number;
    QString m_description;
};

// The record of the last trapped failure, per thread. Procedures that pass over failures leave it
// readable by their caller; they clear it when they start.
namespace ErrorState {
void set(long number, const QString &description);
void set(const VbError &error);
void clear();
long number();
QString description();
bool isSet();
// The record as it stands, for putting back after a failure that is read around.
struct Saved {
    long number = 0;
    QString description;
};
Saved save();
void restore(const Saved &saved);
}  // namespace ErrorState

}  // namespace platform
