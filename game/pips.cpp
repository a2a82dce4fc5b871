#include "form1.h"

namespace venmora {

void Form1::tokuten() {}

}  // namespace venmora
