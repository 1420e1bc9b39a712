#pragma once

#include "platform/runtime/ErrorState.h"

// The run-time errors of the conversions, with the numbers and Spanish texts the system tests.
namespace platform::RuntimeErrors {

constexpr long InvalidCall = 5;
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long DivisionByZero = 11;
constexpr long TypeMismatch = 13;
constexpr long InvalidUseOfNull = 94;

// The error with its standard description ("Desbordamiento", "No coinciden los tipos", ...).
VbError error(long number);
[[noreturn]] void raise(long number);

}  // namespace platform::RuntimeErrors
