#pragma once

#include "session/TextosCompartidos.h"
