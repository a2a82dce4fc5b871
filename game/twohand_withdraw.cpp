#include "form1.h"

namespace venmora {

void Form1::withdrawalPromptTick() {}
void Form1::withdrawalPress(float, float) {}
void Form1::hikome() {}
void Form1::twohandTick() {}

}  // namespace venmora
