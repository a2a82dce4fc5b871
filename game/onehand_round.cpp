#include "form1.h"

namespace venmora {

void Form1::onehandPress(float, float) {}
void Form1::aite() {}
void Form1::onehandTick() {}

}  // namespace venmora
