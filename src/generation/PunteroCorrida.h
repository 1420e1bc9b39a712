#pragma once

// The mouse pointer while the run works: the hourglass over each group it writes, the normal
// pointer between them and when it is done. Setting the hourglass twice needs one return.
namespace PunteroCorrida {

void Reloj();
void Normal();

}  // namespace PunteroCorrida
