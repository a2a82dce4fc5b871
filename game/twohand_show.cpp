#include "form1.h"

namespace venmora {

void Form1::firstHandPress(float, float) {}
void Form1::secondHandPress(float, float) {}
void Form1::aitew() {}

}  // namespace venmora
