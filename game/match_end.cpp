#include "form1.h"

namespace venmora {

void Form1::matchEnd() {}
void Form1::matchOverTick() {}
void Form1::endMenuMove(float, float) {}
void Form1::endMenuPress() {}

}  // namespace venmora
