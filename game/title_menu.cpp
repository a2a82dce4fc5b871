#include "form1.h"

namespace venmora {

void Form1::titleMove(float, float) {}

}  // namespace venmora
